#!/usr/bin/env bash
# The Windows release files from the cross-built bundle and app in build-windows/
# (bash packaging/windows/make-files.sh <dist>): strips a copy of each into one staged
# folder, then packs the zip and the installer from those copies.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dist="${1:?usage: make-files.sh <dist folder>}"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
bundle="$build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
app="$build/source/Velloran_artefacts/Release/Standalone/Velloran.exe"

staged="$build/release/windows"
rm -rf "$staged"   # the staged folder ships whole: nothing from an earlier run may stay
bash "$root/packaging/stage-bundle.sh" "$bundle" "$staged" x86_64-w64-mingw32-strip
bash "$root/packaging/stage-app.sh" "$app" "$staged" x86_64-w64-mingw32-strip
bash "$root/packaging/windows/make-zip.sh" "$staged" "$dist"
bash "$root/packaging/windows/make-installer.sh" "$staged" "$dist"
