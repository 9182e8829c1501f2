#!/usr/bin/env bash
# Builds the engine and renderer tests with a sanitizer and runs them:
#   bash tools/run-sanitized-tests.sh address   # AddressSanitizer + UndefinedBehaviorSanitizer
#   bash tools/run-sanitized-tests.sh thread    # ThreadSanitizer
# The VST3 bundle itself is never built with a sanitizer (its link forbids undefined symbols).
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-address}"
folder="build-$kind"

bash tools/setup-debian.sh
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORAN_SANITIZE="$kind" -DVELLORAN_BUILD_HOST=OFF
cmake --build "$folder" --parallel "$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tools/ubsan-suppressions.txt"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd "$folder"
xvfb-run -a ctest --output-on-failure --timeout 600
