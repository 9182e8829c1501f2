#!/usr/bin/env bash
# The app as a person uses it, on a JACK server (its dummy driver) under the test's display:
#   1. a first start finds the running JACK server and plays on it; the Test Tone is on in
#      the app although this machine switched it off for the plug-in;
#   2. a click on a key of its window sounds the tone at that key's pitch on its JACK output,
#      and up to that click the app showed one top-level window, the one clicked, and kept it;
#   3. Ctrl+Q quits it cleanly: the process ends and its JACK client is gone;
#   4. a restart comes back on JACK (the device was remembered) with the tempo kept;
#   5. a damaged settings file starts it with its defaults instead of crashing it.
# Usage: run-app-jack-test.sh <path to the velloran app>   (needs DISPLAY, jackd, jack_capture,
# xdotool, xev and NumPy; ctest runs it under xvfb-run)
set -euo pipefail
app="$1"
python=/usr/bin/python3   # Debian's, with python3-numpy
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
server="velloran-test-$$"
export JACK_DEFAULT_SERVER="$server"
export VELLORAN_SETTINGS_DIR="$work/settings"
export HOME="$work/home"
mkdir -p "$VELLORAN_SETTINGS_DIR" "$HOME"
fail() { echo "FAIL: $*"; exit 1; }

jack_pid=""
app_pid=""
xev_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
    [ -n "$xev_pid" ] && kill "$xev_pid" 2>/dev/null || true
    [ -n "$jack_pid" ] && kill "$jack_pid" 2>/dev/null && wait "$jack_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jack_pid=$!
for _ in $(seq 50); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
jack_lsp > /dev/null 2>&1 || fail "the JACK server did not start: $(cat "$work/jackd.log")"

# This machine switched the plug-in's Test Tone off and made its window 800 wide.
printf '<?xml version="1.0" encoding="UTF-8"?>\n<VelloranSettings><WindowSize width="800"/><Synth enabled="0"/></VelloranSettings>\n' \
    > "$VELLORAN_SETTINGS_DIR/settings.xml"

start_app() {
    "$app" > "$work/app.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Velloran$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$app_pid" 2>/dev/null || fail "the app exited at start: $(cat "$work/app.log")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "the app showed no window"
    sleep 1   # the audio device opens after the window appears
}

# Records the display's top-level windows as they come and go, from before the app starts.
watch_windows() {
    xev -root -event substructure -event property > "$work/xev.log" 2>&1 &
    xev_pid=$!
    # A root property set once xev listens: its event shows that nothing before it was missed.
    for _ in $(seq 50); do
        xprop -root -f _VELLORAN_TEST_WATCH 8s -set _VELLORAN_TEST_WATCH ready
        grep -q _VELLORAN_TEST_WATCH "$work/xev.log" && return
        sleep 0.1
    done
    fail "xev did not start watching the display: $(cat "$work/xev.log")"
}

check_windows() {
    kill "$xev_pid" && wait "$xev_pid" 2>/dev/null || true
    xev_pid=""
    "$python" "$here/top_level_windows.py" "$work/xev.log" "$window" || fail "the app did not keep one window"
}

jack_ports() { jack_lsp 2>/dev/null | grep -i '^velloran' || true; }

quit_app() {
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key --window "$window" ctrl+q
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then fail "the app did not quit on Ctrl+Q"; fi
    wait "$app_pid" || fail "the app quit with status $?"
    app_pid=""
    [ -z "$(jack_ports)" ] || fail "the app's JACK ports outlived it: $(jack_ports)"
}

# 1. First start: on JACK.
watch_windows
start_app
ports=$(jack_ports)
[ -n "$ports" ] || fail "the app did not open the running JACK server (ports: $(jack_lsp))"
outputs=$(echo "$ports" | grep -i 'out' | head -n 2 | tr '\n' ' ')
[ -n "$outputs" ] || fail "the app has no JACK outputs: $ports"
echo "app on JACK: $(echo "$ports" | tr '\n' ' ')"

# 2. A click on a key, recorded from the app's outputs.
read -r key x y <<< "$("$python" "$here/key_position.py" "$window")"
capture_args=()
for port in $outputs; do capture_args+=(--port "$port"); done
jack_capture --daemon -b 16 -d 3 "${capture_args[@]}" "$work/click.wav" &
capture_pid=$!
sleep 0.5
xdotool mousemove --window "$window" "$x" "$y" mousedown 1 || { check_windows; fail "the click missed the app's window"; }
sleep 1.2
xdotool mouseup 1
wait "$capture_pid" || fail "jack_capture failed"
check_windows
"$python" "$here/check_pitch.py" "$work/click.wav" "$key" || fail "the click did not sound key $key"

# 3. Quit.
quit_app
grep -q 'deviceType="JACK"' "$VELLORAN_SETTINGS_DIR/app.xml" || fail "the app did not remember JACK: $(cat "$VELLORAN_SETTINGS_DIR/app.xml")"

# 4. Restart: JACK again, the tempo kept.
sed -i 's/name="tempo" val="[^"]*"/name="tempo" val="97.5"/' "$VELLORAN_SETTINGS_DIR/app.xml"
grep -q 'name="tempo"' "$VELLORAN_SETTINGS_DIR/app.xml" || sed -i 's|</PROPERTIES>|  <VALUE name="tempo" val="97.5"/>\n</PROPERTIES>|' "$VELLORAN_SETTINGS_DIR/app.xml"
start_app
[ -n "$(jack_ports)" ] || fail "after a restart the app is not on JACK"
quit_app
grep -q 'name="tempo" val="97.5"' "$VELLORAN_SETTINGS_DIR/app.xml" || fail "the tempo was not kept: $(cat "$VELLORAN_SETTINGS_DIR/app.xml")"

# 5. A damaged settings file.
head -c 300 /dev/urandom > "$VELLORAN_SETTINGS_DIR/app.xml"
start_app
quit_app
"$python" -c "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])" "$VELLORAN_SETTINGS_DIR/app.xml" \
    || fail "the damaged settings file was not replaced by a sound one"

echo "PASS: the app plays on JACK, sounds a clicked key, remembers its device and tempo, survives a damaged settings file and quits cleanly"
