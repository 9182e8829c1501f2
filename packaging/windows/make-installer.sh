#!/usr/bin/env bash
# Velloran-<version>-windows-x64-setup.exe from the stripped Windows bundle and app, with
# NSIS 3 (Debian's nsis), in Velloran's artwork (resources/app):
#   bash packaging/windows/make-installer.sh <staged folder with Velloran.vst3 and Velloran.exe> <dist>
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
# The guide, as a web page the finish page offers to open.
/usr/bin/python3 "$root/packaging/make-guide-html.py" "$docs/Guide" > /dev/null

mkdir -p "$dist"
out="$(cd "$dist" && pwd)/Velloran-$version-windows-x64-setup.exe"
makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DSTAGED=$(cd "$staged" && pwd)" "-DDOCS=$docs" "-DART=$root/resources/app" \
    "-DOUTFILE=$out" \
    "$here/installer.nsi"
echo "wrote $out"
