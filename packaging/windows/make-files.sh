#!/usr/bin/env bash
# The Windows release files from the cross-built bundle in build-windows/
# (bash packaging/windows/make-files.sh <dist>): strips a copy, then packs the zip and the installer.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
dist="${1:?usage: make-files.sh <dist folder>}"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
bundle="$build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"

staged="$build/release/windows"
bash "$root/packaging/stage-bundle.sh" "$bundle" "$staged" x86_64-w64-mingw32-strip
bash "$root/packaging/windows/make-zip.sh" "$staged" "$dist"
bash "$root/packaging/windows/make-installer.sh" "$staged" "$dist"
