#!/usr/bin/env bash
# Draws the musician's guide's pictures (docs/images/) from the real window on a virtual
# display: builds the picture program into build/ and runs it under Xvfb. The same build
# draws the same pictures every time; the test VelloranGuidePictureTests checks that the
# checked-in ones still match the window. Scenes and callouts: tests/guide/GuidePictures.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${VELLORAN_SKIP_BUILD:-0}" != 1 ]; then
    bash tools/build.sh VelloranGuidePictures
fi

xvfb-run -a build/tests/guide/VelloranGuidePictures docs/images
