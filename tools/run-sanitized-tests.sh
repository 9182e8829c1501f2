#!/usr/bin/env bash
# Builds the tests with a sanitizer and runs them:
#   bash tools/run-sanitized-tests.sh address   # AddressSanitizer + UndefinedBehaviorSanitizer
#   bash tools/run-sanitized-tests.sh thread    # ThreadSanitizer
# Naming test executables builds and runs only those (each as one process), e.g.
#   bash tools/run-sanitized-tests.sh address VelloranTests VelloranLayoutTests
# The VST3 bundle itself is never built with a sanitizer (its link forbids undefined symbols).
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-address}"
shift || true
folder="build-$kind"

bash tools/setup-debian.sh
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORAN_SANITIZE="$kind" -DVELLORAN_BUILD_HOST=OFF

if [ "$#" -gt 0 ]; then
    cmake --build "$folder" --parallel "$(nproc)" --target "$@"
else
    cmake --build "$folder" --parallel "$(nproc)"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tools/ubsan-suppressions.txt"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd "$folder"

if [ "$#" -gt 0 ]; then
    for suite in "$@"; do
        executable="$(find tests -type f -name "$suite" -perm -u+x | head -n 1)"
        [ -n "$executable" ] || { echo "no test executable named $suite" >&2; exit 1; }
        echo "== $suite under the $kind sanitizer"
        xvfb-run -a "$executable" --gtest_brief=1
    done
else
    xvfb-run -a ctest --output-on-failure --timeout 600
fi
