#!/usr/bin/env bash
# Builds Velloran against a JUCE 8 source tree and runs the whole test suite with it.
#
#   bash tools/check-juce8.sh <JUCE source tree> [build folder, default build-juce8]
#
# The JUCE tree is installed into <build folder>/juce-install (its own build goes to
# <build folder>/juce-build), the project is configured against that installation in
# <build folder>/velloran and every ctest test runs under a virtual display. Nothing is
# written outside the build folder and the JUCE tree is only read. Run it before changing
# source/JuceCompat.h, the CMake files or the hosting tests.
# The number of parallel jobs is $JOBS (default: the number of cores).
set -euo pipefail

if (($# < 1)) || [[ ! -f "$1/CMakeLists.txt" || ! -d "$1/modules/juce_core" ]]; then
    echo "usage: bash tools/check-juce8.sh <JUCE source tree> [build folder]" >&2
    echo "       (the tree holds JUCE's CMakeLists.txt and modules/)" >&2
    exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
juce_tree="$(cd "$1" && pwd)"
build="$(mkdir -p "${2:-$root/build-juce8}" && cd "${2:-$root/build-juce8}" && pwd)"
jobs="${JOBS:-$(nproc)}"

juce_version="$(sed -n 's/^project(JUCE VERSION \([0-9.]*\).*/\1/p' "$juce_tree/CMakeLists.txt")"
if [[ -z "$juce_version" ]]; then
    echo "check-juce8: no JUCE version found in $juce_tree/CMakeLists.txt" >&2
    exit 2
fi

for tool in cmake ninja xvfb-run; do
    command -v "$tool" >/dev/null || { echo "check-juce8: $tool is missing (run tools/setup-debian.sh)" >&2; exit 2; }
done

# The fonts the plug-in embeds are not in git.
bash "$root/tools/fetch-fonts.sh"

start=$SECONDS

echo "== installing JUCE $juce_version from $juce_tree"
cmake -S "$juce_tree" -B "$build/juce-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$build/juce-install" >/dev/null
cmake --build "$build/juce-build" --parallel "$jobs"
cmake --install "$build/juce-build" >/dev/null

echo "== building Velloran against JUCE $juce_version"
cmake -S "$root" -B "$build/velloran" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELLORAN_BUILD_BENCHMARKS=ON \
      -DJUCE_DIR="$build/juce-install/lib/cmake/JUCE-$juce_version"
cmake --build "$build/velloran" --parallel "$jobs"

echo "== running every test with JUCE $juce_version"
(cd "$build/velloran" && xvfb-run -a ctest --output-on-failure --timeout 300)

echo "check-juce8: JUCE $juce_version, all tests passed in $((SECONDS - start)) s"
