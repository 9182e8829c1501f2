#!/usr/bin/env bash
# Velloran-<version>-windows-x64.zip: one top folder with the stripped bundle, LICENSE,
# THIRD_PARTY_NOTICES.md, CHANGELOG.md and INSTALL.txt, for copying by hand.
#   bash packaging/windows/make-zip.sh <staged folder with Velloran.vst3> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
staged="${1:?usage: make-zip.sh <staged folder> <dist folder>}"
dist="${2:?usage: make-zip.sh <staged folder> <dist folder>}"
version="$(bash "$here/../version.sh")"
name="Velloran-$version-windows-x64"
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 315532800)}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/../fill-archive-folder.sh" "$staged" "$work/$name"
find "$work/$name" -type f -name '*.md' -o -type f -name '*.txt' -o -type f -name LICENSE |
    while read -r text; do sed -i 's/$/\r/' "$text"; done
find "$work/$name" -exec touch -h -d "@$epoch" {} +

mkdir -p "$dist"
out="$(cd "$dist" && pwd)/$name.zip"
rm -f "$out"
(cd "$work" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$out" -@)
echo "wrote $out"
