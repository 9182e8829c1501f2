#!/usr/bin/env bash
# Fills the top folder of a release archive (the Windows zip, the Linux tarball): what was
# staged to ship (the stripped bundles and app) next to the licence, the notices, the
# changelog and the install notes.
#   bash packaging/fill-archive-folder.sh <staged folder holding Velloran.vst3, the app and, on Linux, Velloran.lv2> <archive folder>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
staged="${1:?usage: fill-archive-folder.sh <staged folder> <archive folder>}"
folder="${2:?usage: fill-archive-folder.sh <staged folder> <archive folder>}"

rm -rf "$folder"
mkdir -p "$folder"
cp -r "$staged/." "$folder/"
cp "$root/LICENSE" "$root/THIRD_PARTY_NOTICES.md" "$root/CHANGELOG.md" "$root/packaging/INSTALL.txt" "$folder/"
