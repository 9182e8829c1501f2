#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (unit, engine, end-to-end through the built bundle) under a virtual display, then the
# processor and layout-renderer suites again under AddressSanitizer + UBSan, and the
# processor suite under ThreadSanitizer (its threaded tests mean most there).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh
bash tools/build.sh

(cd build && xvfb-run -a ctest --output-on-failure --timeout 300)

bash tools/run-sanitized-tests.sh address VelloranTests VelloranLayoutTests
bash tools/run-sanitized-tests.sh thread VelloranTests
