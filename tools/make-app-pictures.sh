#!/usr/bin/env bash
# Takes the guide's pictures of the app (docs/images/app*.png): the app on a JACK server
# (its dummy driver) on a virtual display, its window and its Audio/MIDI Settings, as a
# person sees them on a first start. Builds the app into build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

if [ "${VELLORAN_SKIP_BUILD:-0}" != 1 ]; then
    bash tools/build.sh Velloran_Standalone
fi
bash tools/install-missing.sh jackd2 xdotool imagemagick

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/take.sh" <<'INNER'
set -euo pipefail
root="$1"; work="$2"
export JACK_DEFAULT_SERVER="velloran-pictures-$$" VELLORAN_SETTINGS_DIR="$work/settings" HOME="$work/home"
mkdir -p "$VELLORAN_SETTINGS_DIR" "$HOME"
# The layout's own width, as in the guide's other pictures.
printf '<?xml version="1.0" encoding="UTF-8"?>\n<VelloranSettings><WindowSize width="800"/></VelloranSettings>\n' \
    > "$VELLORAN_SETTINGS_DIR/settings.xml"
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > /dev/null 2>&1 &
jack=$!
sleep 1
"$root/build/source/Velloran_artefacts/Release/Standalone/velloran" > /dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Velloran$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
sleep 2
import -window "$window" "$root/docs/images/app.png"
xdotool mousemove --window "$window" 90 20 click 1   # Audio/MIDI Settings...
sleep 2
dialog=$(xdotool search --onlyvisible --name 'Audio/MIDI Settings' | head -n 1)
import -window "$dialog" "$root/docs/images/app-settings.png"
kill "$app" "$jack"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/take.sh" "$root" "$work"
echo "docs/images/app.png and docs/images/app-settings.png written"
