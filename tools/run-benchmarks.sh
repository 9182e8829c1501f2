#!/usr/bin/env bash
# Builds and runs the processBlock benchmarks (figures printed by Google Benchmark).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh
bash tools/build.sh
build/benchmarks/VelloranBenchmarks "$@"
