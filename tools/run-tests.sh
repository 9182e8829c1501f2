#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# (unit, engine, end-to-end through the built bundle) under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh
bash tools/build.sh

cd build
xvfb-run -a ctest --output-on-failure --timeout 300
