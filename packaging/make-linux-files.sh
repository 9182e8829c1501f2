#!/usr/bin/env bash
# The Linux release files from the built bundles and app in build/
# (bash packaging/make-linux-files.sh <dist>): strips a copy of each (VST3, LV2, app) into one
# staged folder, then packs the tarball and the .deb from those copies.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${1:?usage: make-linux-files.sh <dist folder>}"
bundle="$root/build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
app="$root/build/source/Velloran_artefacts/Release/Standalone/velloran"

staged="$root/build/release/linux"
rm -rf "$staged"   # the staged folder ships whole: nothing from an earlier run may stay
bash "$root/packaging/stage-bundle.sh" "$bundle" "$staged"
bash "$root/packaging/stage-app.sh" "$app" "$staged"
bash "$root/packaging/stage-bundle.sh" "$root/build/source/Velloran_artefacts/Release/LV2/Velloran.lv2" "$staged"
bash "$root/packaging/linux/make-tarball.sh" "$staged" "$dist"
bash "$root/packaging/linux/make-deb.sh" "$staged" "$dist"
