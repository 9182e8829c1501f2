#!/usr/bin/env bash
# Builds Velloran, installs Velloran.vst3 into ~/.vst3 and walks the demo MIDI file
# through the installed bundle with the headless host.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup-debian.sh
bash tools/build.sh Velloran_VST3 velloran-host   # only what the demo needs

bundle=build/source/Velloran_artefacts/Release/VST3/Velloran.vst3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Velloran.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Velloran.vst3"

mkdir -p build/demo
build/tools/host/velloran-host "$HOME/.vst3/Velloran.vst3" \
    --midi tools/demo/walk-demo.mid \
    --out-midi build/demo/walk-demo-walked.mid \
    --out-wav build/demo/walk-demo-walked.wav
