#!/usr/bin/env bash
# Runs Velloran.exe under Wine on the display in $DISPLAY (xvfb-run gives one) as a person
# would: starts it, waits for its window "Velloran", takes a picture of the screen, then
# asks it to close as Windows does when a program is ended from the task bar (taskkill
# without /F sends its windows WM_CLOSE) and checks it ends with status 0 within twenty
# seconds, having saved its settings file. Wine has no sound card here: the app must come
# up anyway and say so in its bar (the picture shows it).
#   xvfb-run -a -s "-screen 0 1280x800x24" bash tools/windows/run-app.sh <Velloran.exe> <out folder>
# Needs WINEPREFIX set; writes <out folder>/app-window.png and the app's settings there.
set -uo pipefail
exe="${1:?usage: run-app.sh <Velloran.exe> <out folder>}"
out="${2:?usage: run-app.sh <Velloran.exe> <out folder>}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
windows_path() { local path; path="$(realpath -m "$1")"; printf 'Z:%s' "${path//\//\\}"; }

mkdir -p "$out/settings"
rm -f "$out/settings/app.xml" "$out/app-window.png"
started="$(date +%s%N)"
VELLORAN_SETTINGS_DIR="$(windows_path "$out/settings")" "$wine" "$exe" > "$out/app-output.txt" 2>&1 &
pid=$!
window=""
for _ in $(seq 150); do
    window="$(xdotool search --onlyvisible --name '^Velloran$' 2>/dev/null | head -n1)"
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
status=0
if [[ -z "$window" ]]; then
    echo "FAIL  no window called Velloran appeared within 30 s"; status=1
else
    echo "ok    the app shows its window after $(( ($(date +%s%N) - started) / 1000000 )) ms ($(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'))"
    sleep 3   # let it paint, and let a missing sound card show
    if kill -0 "$pid" 2>/dev/null; then echo "ok    still running 3 s later"; else echo "FAIL  ended on its own"; status=1; fi
    import -window root "$out/app-window.png" && echo "      picture: $out/app-window.png"
    "$wine" taskkill /IM Velloran.exe > /dev/null 2>&1
fi
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL  still running 20 s after being asked to close"; kill -9 "$pid"; status=1
else
    wait "$pid"; result=$?
    if [[ "$result" -eq 0 ]]; then echo "ok    quit with status 0"; else echo "FAIL  quit with status $result"; status=1; fi
    if [[ -s "$out/settings/app.xml" ]]; then echo "ok    saved its settings"; else echo "FAIL  saved no settings"; status=1; fi
fi
"$wineserver" -k 2>/dev/null; "$wineserver" -w
exit "$status"
