#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on a copy of the seed
# corpus:  bash tools/run-fuzzers.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"

bash tools/setup-debian.sh
for package in clang-14 libclang-rt-14-dev llvm-14; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="${missing:-} $package"
done
if [ -n "${missing:-}" ]; then
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends $missing
fi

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
