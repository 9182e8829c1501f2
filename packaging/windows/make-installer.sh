#!/usr/bin/env bash
# Velloran-<version>-windows-x64-setup.exe from the stripped Windows bundle, with NSIS 3
# (Debian's nsis):  bash packaging/windows/make-installer.sh <staged folder with Velloran.vst3> <dist>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
staged="${1:?usage: make-installer.sh <staged folder> <dist folder>}"
dist="${2:?usage: make-installer.sh <staged folder> <dist folder>}"
version="$(bash "$here/../version.sh")"

# The texts the installer shows and keeps, with Windows line ends for Notepad's sake.
docs="$(mktemp -d)"
trap 'rm -rf "$docs"' EXIT
for file in LICENSE:LICENSE.txt THIRD_PARTY_NOTICES.md:THIRD_PARTY_NOTICES.md \
            CHANGELOG.md:CHANGELOG.md packaging/INSTALL.txt:INSTALL.txt; do
    sed 's/$/\r/' "$root/${file%%:*}" > "$docs/${file##*:}"
done

mkdir -p "$dist"
out="$(cd "$dist" && pwd)/Velloran-$version-windows-x64-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DSTAGED=$(cd "$staged" && pwd)" "-DDOCS=$docs" "-DOUTFILE=$out" \
    "$here/installer.nsi"
echo "wrote $out"
