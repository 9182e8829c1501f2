#!/usr/bin/env bash
# Configures and builds Velloran (bundle, host tool, tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORAN_BUILD_BENCHMARKS=ON "$@"
cmake --build build --parallel "$(nproc)"
