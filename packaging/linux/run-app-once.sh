#!/usr/bin/env bash
# Starts a shipped app on the display in $DISPLAY (xvfb-run gives one), waits for its window
# "Velloran", then asks it to quit as Ctrl+C in a terminal does (JUCE quits the app
# cleanly on SIGINT) and checks it ends with status 0 within ten seconds, having saved its
# settings file. Without a sound card the app opens no device, which it must survive.
#   xvfb-run -a bash packaging/linux/run-app-once.sh <app> <empty settings folder>
set -uo pipefail
app="${1:?usage: run-app-once.sh <app> <settings folder>}"
settings="${2:?usage: run-app-once.sh <app> <settings folder>}"

started="$(date +%s%N)"
VELLORAN_SETTINGS_DIR="$settings" "$app" > "$settings/app-output.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
    window="$(xdotool search --onlyvisible --pid "$pid" --name '^Velloran$' 2>/dev/null | head -n1)"
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if [[ -z "$window" ]]; then
    echo "no window called Velloran appeared"; kill -9 "$pid" 2>/dev/null; exit 1
fi
shown_after=$(( ($(date +%s%N) - started) / 1000000 ))
sleep 1   # let it lay out and paint before it is measured and asked to quit
echo "window $window after $shown_after ms: $(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
# The menu entry's StartupWMClass names this class; docks match the window to the entry by it.
if ! xdotool search --onlyvisible --class '^Velloran$' | grep -qx "$window"; then
    echo "the window's class is not Velloran"; kill -9 "$pid"; exit 1
fi
kill -INT "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    echo "still running ten seconds after SIGINT"; kill -9 "$pid"; exit 1
fi
wait "$pid"; result=$?
[[ "$result" -eq 0 ]] || { echo "exited with status $result"; exit 1; }
[[ -s "$settings/app.xml" ]] || { echo "no settings saved in $settings/app.xml"; exit 1; }
echo "quit cleanly, settings saved"
