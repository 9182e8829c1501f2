#!/usr/bin/env bash
# make release: the Linux release files (packaging/release-linux.sh) and the Windows ones,
# the installer and the zip from the MinGW cross build, with SHA256SUMS over all of them,
# in dist/ (emptied first). Installs what is missing; the cross build is the long part.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${VELLORAN_DIST:-$root/dist}"

bash "$root/packaging/windows/setup-debian.sh"
bash "$root/tools/build.sh" Velloran_VST3 Velloran_Standalone Velloran_LV2 velloran-host
bash "$root/tools/windows/build.sh"

rm -rf "$dist"
mkdir -p "$dist"
bash "$root/packaging/make-linux-files.sh" "$dist"
bash "$root/packaging/windows/make-files.sh" "$dist"
bash "$root/packaging/write-checksums.sh" "$dist"
