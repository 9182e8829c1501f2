#!/usr/bin/env bash
# Runs the Windows build's smoke test under Wine (tools/windows/build.sh builds it):
#   1. identity, the worked walk example, state save/restore and the settings file, headless;
#   2. the settings file's Windows location (Public Documents), inside the private prefix;
#   3. velloran-host.exe walking the demo MIDI file;
#   4. the editor opening at 800 x 414, painting and closing, under Xvfb;
#   5. the app, Velloran.exe, under Xvfb: starts without a sound card, shows its window
#      (pictured in build-windows/smoke/app/app-window.png) and quits cleanly.
# Everything Wine writes stays in the build folder: its prefix is build-windows/wine, and
# the plug-in's settings go to build-windows/smoke/settings (VELLORAN_SETTINGS_DIR) except
# in step 2, which writes into that prefix's own Public Documents. Exits non-zero on any
# failure.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
bundle="$build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
smoke="$build/tools/windows/velloran-smoke.exe"
host="$build/tools/host/velloran-host.exe"
app="$build/source/Velloran_artefacts/Release/Standalone/Velloran.exe"
out="$build/smoke"

# Debian's wine64 puts no `wine` on PATH; its binaries live in the library folder.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

for file in "$bundle/Contents/x86_64-win/Velloran.vst3" "$smoke" "$host" "$app"; do
    [[ -f "$file" ]] || { echo "missing $file: run tools/windows/build.sh first" >&2; exit 1; }
done

export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts

# Wine sees the Linux file system as drive Z:.
windows_path() { local path; path="$(realpath -m "$1")"; printf 'Z:%s' "${path//\//\\}"; }

mkdir -p "$out/settings"
rm -f "$out/settings/settings.xml"
settings_dir="$(windows_path "$out/settings")"

# Creating the prefix takes a while the first time; do it on its own so step 1 times fairly.
# Its messages about the missing 32-bit half of Wine are expected, so they go to a log.
[[ -d "$WINEPREFIX/drive_c" ]] || DISPLAY= "$wine" wineboot --init > "$out/wineboot.log" 2>&1
"$wineserver" -w

echo "== headless checks"
status=0
DISPLAY= VELLORAN_SETTINGS_DIR="$settings_dir" \
    "$wine" "$smoke" "$(windows_path "$bundle")" identity walk state settings || status=1

echo "== settings file in the Windows location"
DISPLAY= env -u VELLORAN_SETTINGS_DIR "$wine" "$smoke" "$(windows_path "$bundle")" settings || status=1
public="$WINEPREFIX/drive_c/users/Public/Documents/Quillmere/Velloran/settings.xml"
if [[ -f "$public" ]]; then echo "ok    found $public"; else echo "FAIL  no $public"; status=1; fi

echo "== velloran-host.exe walks the demo file"
# JUCE 7's Windows hosting loads the DLL inside the bundle, not the bundle folder.
host_out="$out/host"
mkdir -p "$host_out"
rm -f "$host_out"/walked.*
DISPLAY= VELLORAN_SETTINGS_DIR="$settings_dir" "$wine" "$host" \
    "$(windows_path "$bundle/Contents/x86_64-win/Velloran.vst3")" \
    --midi "$(windows_path "$root/tools/demo/walk-demo.mid")" \
    --out-midi "$(windows_path "$host_out/walked.mid")" --out-wav "$(windows_path "$host_out/walked.wav")" \
    > "$host_out/output.txt" 2>&1 || { echo "FAIL  velloran-host.exe exited with $?"; status=1; }
tr -d '\r' < "$host_out/output.txt"
host_check() {   # <description> <condition...>
    local what="$1"; shift
    if "$@"; then echo "ok    host: $what"; else echo "FAIL  host: $what"; status=1; fi
}
version="$(bash "$root/packaging/version.sh")"
for line in "name:       Velloran" "vendor:     Quillmere" "version:    $version" "category:   Instrument|Synth"; do
    host_check "prints '$line'" grep -qF "$line" "$host_out/output.txt"
done
host_check "wrote walked.mid" test -s "$host_out/walked.mid"
host_check "wrote walked.wav" test "$(stat -c %s "$host_out/walked.wav" 2>/dev/null || echo 0)" -gt 10000
peak="$(grep -o 'peak [0-9.e+-]*' "$host_out/output.txt" | cut -d' ' -f2)"
host_check "the test tone is audible (peak ${peak:-none})" awk -v p="${peak:-0}" 'BEGIN { exit !(p > 0.05) }'

echo "== editor under Xvfb"
# A wineserver started without a display keeps using none: start a fresh one.
"$wineserver" -k || true
"$wineserver" -w
# Wine's own processes are ended while the display still exists, so none loses its X
# connection half-way.
export wine wineserver smoke
VELLORAN_SETTINGS_DIR="$settings_dir" xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$wine" "$smoke" "$1" --out "$2" editor; result=$?
    "$wineserver" -k; "$wineserver" -w
    exit "$result"' editor-run "$(windows_path "$bundle")" "$(windows_path "$out")" || status=1

echo "== the app under Xvfb"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$root/tools/windows/run-app.sh" "$app" "$out/app" || status=1

if ((status)); then echo "Windows smoke test FAILED"; else echo "Windows smoke test passed"; fi
exit "$status"
