#!/usr/bin/env bash
# Fills the top folder of a release archive (the Windows zip, the Linux tarball): the
# stripped bundles next to the licence, the notices, the changelog and the install notes.
#   bash packaging/fill-archive-folder.sh <staged folder holding Velloran.vst3> <archive folder>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
staged="${1:?usage: fill-archive-folder.sh <staged folder> <archive folder>}"
folder="${2:?usage: fill-archive-folder.sh <staged folder> <archive folder>}"

rm -rf "$folder"
mkdir -p "$folder"
cp -r "$staged/Velloran.vst3" "$folder/"
# The LV2 ships where it is built (Linux).
[[ ! -d "$staged/Velloran.lv2" ]] || cp -r "$staged/Velloran.lv2" "$folder/"
cp "$root/LICENSE" "$root/THIRD_PARTY_NOTICES.md" "$root/CHANGELOG.md" "$root/packaging/INSTALL.txt" "$folder/"
