#!/usr/bin/env bash
# Builds the Release benchmarks and prints every figure of BENCHMARKS.md (Google Benchmark):
# processBlock and the test tone, then the layout renderer, the editor window and the
# on-screen keyboard (under a virtual display). Extra arguments go to both executables,
# e.g. --benchmark_filter=Editor.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh
bash tools/build.sh VelloranBenchmarks VelloranEditorBenchmarks

build/benchmarks/VelloranBenchmarks "$@"
xvfb-run -a build/benchmarks/VelloranEditorBenchmarks "$@"
