#!/usr/bin/env bash
# Cross-builds Velloran for Windows x64 with MinGW-w64:
#   build-windows/source/Velloran_artefacts/Release/VST3/Velloran.vst3   the plug-in bundle
#   build-windows/tools/host/velloran-host.exe                           the headless host
#   build-windows/tools/windows/velloran-smoke.exe                      the Wine smoke test
# Installs what is missing first. VELLORAN_WINDOWS_BUILD names another build folder,
# VELLORAN_JOBS the parallel jobs (default 2: the build machines have two cores).
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
jobs="${VELLORAN_JOBS:-2}"

bash "$root/tools/windows/setup-debian.sh"
nice -n 10 bash "$root/tools/windows/build-deps.sh" "$build/deps"

# JUCE's Windows post-build step for a plug-in with an icon runs the Windows `attrib`
# command, which Linux lacks. The plug-in sets no icon (the app's comes from a resource file
# of its own, cmake/VelloranAppIcon.rc.in); the no-op keeps the build working if one is
# added (the desktop.ini attribute only matters to Explorer).
mkdir -p "$build/shims"
printf '#!/bin/sh\nexit 0\n' > "$build/shims/attrib"
chmod +x "$build/shims/attrib"
export PATH="$build/shims:$PATH"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DVELLORAN_WINDOWS_DEPS="$build/deps/prefix" \
      -DVELLORAN_BUILD_TESTS=OFF
nice -n 10 cmake --build "$build" --parallel "$jobs"

bundle="$build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
echo "Windows bundle: $bundle ($(du -sh "$bundle" | cut -f1))"
