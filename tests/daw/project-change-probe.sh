#!/usr/bin/env bash
# Follows, under gdb, what happens when Velloran is taught in a running Ardour session:
# Velloran's timer (message thread) sees the change and calls updateHostDisplay, the VST3
# wrapper calls the host's setDirty, and Ardour's VST3 host marks the plug-in's state as
# changed (Plugin::state_changed, which sets the session dirty). Ardour's Lua has no
# Session:dirty(), so make daw-check cannot look at this; this probe can. Run it after
# make daw-check (it uses the bundle that check built and its MIDI file):
#   bash tests/daw/project-change-probe.sh
# Exit code 0 when every step was reached.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/daw"
work="$root/build/daw-check"
probe="$work/project-change-probe"
python=/usr/bin/python3
[ -f "$work/walk.mid" ] || { echo "run make daw-check first"; exit 1; }
bash "$root/tools/install-missing.sh" gdb

rm -rf "$probe"
mkdir -p "$probe"
source "$here/ardour-env.sh"
ardour_home "$probe/ardour" "$root/build/source/Velloran_artefacts/Release/VST3/Velloran.vst3" > "$probe/scan.log"
DAW_SESSION_DIR="$probe/session" DAW_SESSION_NAME=check DAW_PLUGINS="VST3:Velloran,LV2:ACE Reasonable Synth" \
    timeout 300 ardour7-lua "$here/new_session.lua" > "$probe/new-session.log" 2>&1 || true
grep -q "^saved" "$probe/new-session.log" || { echo "no session; see $probe/new-session.log"; exit 1; }
"$python" "$here/set_velloran_state.py" "$probe/session/check.ardour" synthEnabled=0 keySnapStart=45 keySnapEnd=96
"$python" "$here/add_midi_region.py" "$probe/session/check.ardour" "$work/walk.mid" 6

cat > "$probe/gdb-commands" <<'GDB'
set breakpoint pending on
set pagination off
set print thread-events off
break 'non-virtual thunk to PluginProcessor::timerCallback()'
commands
  silent
  printf "reached: Velloran's timer\n"
  continue
end
break juce::AudioProcessor::updateHostDisplay
commands
  silent
  printf "reached: Velloran's updateHostDisplay\n"
  continue
end
break Steinberg::VST3PI::setDirty
commands
  silent
  printf "reached: Ardour's VST3 setDirty\n"
  continue
end
break 'non-virtual thunk to Steinberg::VST3PI::setDirty(unsigned char)'
commands
  silent
  printf "reached: Ardour's VST3 setDirty\n"
  continue
end
break ARDOUR::Plugin::state_changed
commands
  silent
  printf "reached: Ardour's Plugin::state_changed\n"
  continue
end
run
GDB
LD_LIBRARY_PATH=/usr/lib/ardour7 ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 \
ARDOUR_DLL_PATH=/usr/lib/ardour7 DAW_SESSION_DIR="$probe/session" DAW_SESSION_NAME=check \
DAW_OUT_DIR="$probe" DAW_OUT_NAME=probe \
    timeout 300 gdb -q -batch -x "$probe/gdb-commands" --args /usr/lib/ardour7/luasession "$here/render.lua" \
    > "$probe/gdb.log" 2>&1 || true

ok=1
for step in "Velloran's timer" "Velloran's updateHostDisplay" "Ardour's VST3 setDirty" "Ardour's Plugin::state_changed"; do
    count=$(grep -c "^reached: $step" "$probe/gdb.log" || true)
    echo "$step: $count"
    [ "$count" -gt 0 ] || ok=0
done
[ "$ok" -eq 1 ] || { echo "FAIL: a step was not reached; see $probe/gdb.log"; exit 1; }
echo "PASS: teaching in a running session reaches Ardour's setDirty"
