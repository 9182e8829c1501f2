#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of the seed
# corpus:  bash tools/run-fuzzers.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"

bash tools/setup-debian.sh
bash tools/install-missing.sh clang-14 libclang-rt-14-dev llvm-14

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLORAN_SANITIZE=fuzzer -DVELLORAN_BUILD_HOST=OFF -DVELLORAN_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "$(nproc)" --target StateFuzzer SettingsFuzzer

for target in state settings; do
    work="build-fuzz/corpus/$target"
    mkdir -p "$work"
    cp -n tests/fuzz/corpus/$target/* "$work/"
    binary="build-fuzz/tests/fuzz/$([ $target = state ] && echo StateFuzzer || echo SettingsFuzzer)"
    "$binary" -max_total_time="$seconds" -print_final_stats=1 "$work"
done
