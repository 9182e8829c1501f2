#!/usr/bin/env bash
# Configures and builds Velloran into build/: everything (bundle, host tool, tests,
# benchmarks), or only the targets named, e.g.  bash tools/build.sh Velloran_VST3 velloran-host
# Every caller configures build/ the same way, so each reuses what another already built.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORAN_BUILD_BENCHMARKS=ON

if [ "$#" -gt 0 ]; then
    cmake --build build --parallel "$(nproc)" --target "$@"
else
    cmake --build build --parallel "$(nproc)"
fi
