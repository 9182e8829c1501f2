#!/usr/bin/env bash
# A long random session through the engine, checked block by block (the CI run plays
# 200,000 blocks):  bash tools/run-long-random.sh [blocks] [seed]
# A failure prints its seed; pass it as the second argument to replay that session.
set -euo pipefail
cd "$(dirname "$0")/.."

blocks="${1:-1000000}"
seed="${2:-}"

bash tools/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLORAN_BUILD_BENCHMARKS=ON
cmake --build build --parallel "$(nproc)" --target VelloranTests

export VELLORAN_RANDOM_BLOCKS="$blocks"
[ -n "$seed" ] && export VELLORAN_RANDOM_SEED="$seed"
build/tests/VelloranTests --gtest_filter='RealTimeSafety.RandomSessions*'
