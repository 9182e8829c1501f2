#!/usr/bin/env bash
# Builds every libFuzzer target with clang (ASan + UBSan) and runs each for a while on a
# copy of its seed corpus, then prints executions and executions per second per target:
#   bash tools/run-fuzzers.sh [seconds-per-target] [target ...]
# With FUZZ_RUNS=N in the environment a target also stops after N executions (a campaign of
# a fixed size: FUZZ_RUNS=10000000 bash tools/run-fuzzers.sh 7200 StateParseFuzzer).
# A crash, a sanitizer report or an input that runs longer than 10 s stops that target and
# leaves the input in build-fuzz/ (crash-*, timeout-*); the script then exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-300}"
shift || true

# target, seed corpus folders
declare -A corpora=(
    [StateParseFuzzer]="tests/fuzz/corpus/state"
    [StateFuzzer]="tests/fuzz/corpus/state"
    [SettingsParseFuzzer]="tests/fuzz/corpus/settings"
    [SettingsFuzzer]="tests/fuzz/corpus/settings"
    [LayoutFuzzer]="tests/layout/fixtures/fuzz/layout"
    [ThemeFuzzer]="tests/layout/fixtures/fuzz/theme"
    [SvgFramesFuzzer]="tests/layout/fixtures/fuzz/svg"
)
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(StateParseFuzzer SettingsParseFuzzer LayoutFuzzer ThemeFuzzer SvgFramesFuzzer StateFuzzer SettingsFuzzer)

bash tools/setup-debian.sh
bash tools/install-missing.sh clang-14 libclang-rt-14-dev llvm-14

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLORAN_SANITIZE=fuzzer -DVELLORAN_BUILD_HOST=OFF -DVELLORAN_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

summary=""
status=0

for target in "${targets[@]}"; do
    work="build-fuzz/corpus/$target"
    mkdir -p "$work"
    cp -n ${corpora[$target]}/* "$work/" 2>/dev/null || true
    binary="$(find build-fuzz/tests -type f -name "$target" -perm -u+x | head -n 1)"
    log="build-fuzz/$target.log"

    suppressions="$PWD/tools/ubsan-suppressions.txt"
    case "$target" in
        LayoutFuzzer | ThemeFuzzer | SvgFramesFuzzer) suppressions="$PWD/tools/ubsan-suppressions-embedded-formats.txt" ;;
    esac

    echo "== $target for $seconds s"
    if ! (cd build-fuzz && UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$suppressions" "../$binary" -max_total_time="$seconds" ${FUZZ_RUNS:+-runs=$FUZZ_RUNS} -timeout=10 -print_final_stats=1 \
              -artifact_prefix="$target-" "../$work" > "../$log" 2>&1); then
        echo "!! $target stopped: see $log"
        status=1
    fi

    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
    rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
    summary+="$(printf '%-22s %12s runs %9s runs/s' "$target" "$runs" "$rate")"$'\n'
done

echo
echo "$summary"
exit "$status"
