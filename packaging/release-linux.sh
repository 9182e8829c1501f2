#!/usr/bin/env bash
# make release-linux: builds the plug-in and the app and writes the Linux release files into dist/
#   Velloran-<version>-linux-x86_64.tar.gz, velloran_<version>_amd64.deb, SHA256SUMS
# dist/ is emptied first, so it holds exactly one release. Installs what is missing.
# VELLORAN_DIST names another output folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${VELLORAN_DIST:-$root/dist}"

bash "$root/packaging/setup-debian.sh"
bash "$root/tools/build.sh" Velloran_VST3 Velloran_Standalone Velloran_LV2 velloran-host

rm -rf "$dist"
mkdir -p "$dist"
bash "$root/packaging/make-linux-files.sh" "$dist"
bash "$root/packaging/write-checksums.sh" "$dist"
