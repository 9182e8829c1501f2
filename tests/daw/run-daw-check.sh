#!/usr/bin/env bash
# make daw-check: Velloran inside Ardour 7, checked from Ardour's render and its saved
# session. Installs what is missing (Ardour, NumPy, the build tools), builds the bundle,
# takes the .deb from dist/ (makes the Linux release files when there is none) and runs
# every check for each format (VST3, LV2) of both: the bundle as built and the one the .deb
# installs; the LV2's synth render must be the VST3's, sample for sample.
#
#   walk       Velloran, then ACE Reasonable Synth; Test Tone off; a teaching chord, an anchor
#              and walking keys: the synth plays the walked notes of walk_table.py at their beats
#   reopen     the saved session holds the taught scale, range, Transpose and switches; a second
#              render of the reopened session is identical to the first
#   tone       Velloran alone with its Test Tone on sounds the same walked notes
#   autowalk   Auto Walk at 1/8: onsets on the 8th-note grid at 120 bpm and, after a tempo
#              change in Ardour's tempo map, at 90 bpm
#
# Fails when Ardour is missing, when the plug-in is not in Ardour's scan cache, when a render
# is silent or when any check fails. Work files go to build/daw-check/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/daw"
work="$root/build/daw-check"
python=/usr/bin/python3   # Debian's, with python3-numpy

bash "$root/tools/setup-debian.sh"
bash "$root/tools/install-missing.sh" ardour python3-numpy
command -v ardour7-lua >/dev/null || { echo "FAIL: Ardour (ardour7-lua) is not installed"; exit 1; }

bash "$root/tools/build.sh" Velloran_VST3 Velloran_LV2
built="$root/build/source/Velloran_artefacts/Release/VST3/Velloran.vst3"
built_lv2="$root/build/source/Velloran_artefacts/Release/LV2/Velloran.lv2"

deb=$(ls "$root"/dist/velloran_*_amd64.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
    make -C "$root" release-linux
    deb=$(ls "$root"/dist/velloran_*_amd64.deb | head -n 1)
fi
rm -rf "$work"
mkdir -p "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
packaged="$work/deb/usr/lib/vst3/Velloran.vst3"
packaged_lv2="$work/deb/usr/lib/lv2/Velloran.lv2"

source "$here/ardour-env.sh"
"$python" "$here/make_midi.py" walk "$work/walk.mid"
"$python" "$here/make_midi.py" autowalk "$work/autowalk.mid"
table() { "$python" -c "import sys; sys.path.insert(0, '$here'); import walk_table as t; print($1)"; }
transpose=$(table t.TRANSPOSE)
range_start=$(table t.RANGE[0])
range_end=$(table t.RANGE[1])
key_states=$(table t.KEY_STATES)

# Runs a Lua script in headless Ardour and prints its output. The scripts end by printing
# "saved ..." (and render.lua "rendered ..." before), which the callers look for.
lua() {
    local rc=0 log="$work/ardour7-lua.log"
    timeout 300 ardour7-lua "$@" > "$log" 2>&1 || rc=$?
    grep -v -e "Ignored format" -e "^MIDI Clock in" -e "^MTC in" "$log" || true
    if [ "$rc" -ne 0 ]; then
        echo "(ardour7-lua exited with code $rc)"
        cp "$log" "$work/ardour7-lua-exit-$rc-$(date +%s%N).log"
    fi
}

# Ardour 7.3 now and then aborts with a corrupted heap as an export finishes: its export
# graph is torn down in the audio thread while the Lua export call, which has seen the
# export stop, cleans up too (backtrace: ExportGraphBuilder::reset from
# ExportHandler::finish_timespan in the audio engine's thread). Renders and session set-ups
# are therefore tried up to five times, each time from the session as it was before; the
# checks themselves never repeat. Every abort is logged and counted. (About one render in
# five aborts; with four bundles checked, three tries left a whole run failing now and then.)
attempts=5
aborts=0

# new_session <dir> <plug-ins> <seconds> <midi file> attribute=value ...
# Transpose goes in as Ardour sets a VST3's parameter; an LV2's controls are not Ardour
# parameters its Lua can set, so there it goes into the saved state as a project recall has it.
new_session() {
    local dir="$1" plugins="$2" seconds="$3" midi="$4" out try by_state=()
    shift 4
    local by_parameter=(DAW_TRANSPOSE="$transpose")
    # (written as the plug-in writes it)
    if [[ "$plugins" == LV2:Velloran* ]]; then by_parameter=(); by_state=(param.transpose="$transpose.0"); fi
    for try in $(seq "$attempts"); do
        rm -rf "$dir"
        out=$( ((${#by_parameter[@]})) && export "${by_parameter[@]}"
            DAW_SESSION_DIR="$dir" DAW_SESSION_NAME=check DAW_PLUGINS="$plugins" lua "$here/new_session.lua")
        echo "$out"
        grep -q "^FAIL" <<<"$out" && exit 1
        grep -q "^saved" <<<"$out" && break
        aborts=$((aborts + 1))
        [ "$try" -lt "$attempts" ] || { echo "FAIL: Ardour made no session in $dir"; exit 1; }
    done
    "$python" "$here/set_velloran_state.py" "$dir/check.ardour" \
        keySnapStart="$range_start" keySnapEnd="$range_end" "${by_state[@]}" "$@"
    "$python" "$here/add_midi_region.py" "$dir/check.ardour" "$midi" "$seconds"
}

# render <dir> <out name> [tempo]: renders the session and saves it
render() {
    local dir="$1" out try
    rm -rf "$dir.before"
    cp -a "$dir" "$dir.before"
    for try in $(seq "$attempts"); do
        out=$(DAW_SESSION_DIR="$dir" DAW_SESSION_NAME=check DAW_OUT_DIR="$work/out" DAW_OUT_NAME="$2" \
            DAW_TEMPO="${3:-}" lua "$here/render.lua")
        echo "$out"
        grep -q "^FAIL" <<<"$out" && exit 1
        grep -q "^rendered" <<<"$out" && grep -q "^saved" <<<"$out" && break
        aborts=$((aborts + 1))
        [ "$try" -lt "$attempts" ] || { echo "FAIL: Ardour did not render and save $dir"; exit 1; }
        rm -rf "$dir"
        cp -a "$dir.before" "$dir"
    done
    rm -rf "$dir.before"
}

state_attribute() {
    "$python" "$here/set_velloran_state.py" "$1/check.ardour" |
        "$python" -c "import sys, xml.etree.ElementTree as E; x = E.fromstring(sys.stdin.read().split('?>', 1)[1]); print(x.get('$2') if '$2' != 'transpose' else [p.get('value') for p in x.iter('PARAM') if p.get('id') == 'transpose'][0])"
}

expect_state() {
    local dir="$1" name="$2" want="$3" got
    got=$(state_attribute "$dir" "$name")
    if [ "$got" != "$want" ]; then echo "FAIL: after reopening, $name is $got, not $want"; exit 1; fi
    echo "  $name = $got ok"
}

check_bundle() {
    local label="$1" bundle="$2" dir="$work/$1" format=VST3
    [[ "$bundle" == *.lv2 ]] && format=LV2
    echo "=== $label: $bundle"
    ardour_home "$dir/ardour" "$bundle"

    echo "--- walk: Velloran into ACE Reasonable Synth, Test Tone off"
    new_session "$dir/walk" "$format:Velloran,LV2:ACE Reasonable Synth" 6 "$work/walk.mid" synthEnabled=0
    render "$dir/walk" "$label-walk"
    "$python" "$here/analyse.py" walk "$work/out/$label-walk.wav" 120

    echo "--- reopen: the saved state comes back, the second render is the same"
    expect_state "$dir/walk" keyStates "$key_states"
    expect_state "$dir/walk" keySnapStart "$range_start"
    expect_state "$dir/walk" keySnapEnd "$range_end"
    expect_state "$dir/walk" transpose "$transpose.0"
    expect_state "$dir/walk" synthEnabled 0
    expect_state "$dir/walk" autoWalkEnabled 0
    render "$dir/walk" "$label-walk-again"
    "$python" "$here/analyse.py" same "$work/out/$label-walk.wav" "$work/out/$label-walk-again.wav"

    echo "--- tone: Velloran alone, Test Tone on"
    new_session "$dir/tone" "$format:Velloran" 6 "$work/walk.mid" synthEnabled=1
    render "$dir/tone" "$label-tone"
    "$python" "$here/analyse.py" walk "$work/out/$label-tone.wav" 120

    echo "--- autowalk: 8th notes at 120 bpm, then at 90 bpm from Ardour's tempo map"
    new_session "$dir/auto" "$format:Velloran,LV2:ACE Reasonable Synth" 8 "$work/autowalk.mid" \
        synthEnabled=0 autoWalkEnabled=1
    render "$dir/auto" "$label-auto-120"
    "$python" "$here/analyse.py" grid "$work/out/$label-auto-120.wav" 120 1 7
    render "$dir/auto" "$label-auto-90" 90
    "$python" "$here/analyse.py" grid "$work/out/$label-auto-90.wav" 90 1 7
}

check_bundle built "$built"
check_bundle deb "$packaged"
check_bundle built-lv2 "$built_lv2"
check_bundle deb-lv2 "$packaged_lv2"
echo "--- the LV2 sounds as the VST3: the same synth render and test tone; the auto walk's notes on the same grid"
for render in walk tone; do
    "$python" "$here/analyse.py" same "$work/out/built-$render.wav" "$work/out/built-lv2-$render.wav"
done
# Ardour gives a VST3 the position of every block and an LV2 the position when it changes:
# the grid comes out the same within a sample or two, not to the sample.
for render in auto-120 auto-90; do
    "$python" "$here/analyse.py" alike "$work/out/built-$render.wav" "$work/out/built-lv2-$render.wav"
done
echo "--- modified: teaching in a running session reaches Ardour's setDirty (under gdb)"
bash "$here/project-change-probe.sh"
echo "Ardour aborted $aborts time(s) and was run again (see the logs in $work)"
echo "PASS: daw-check (the built bundles and the .deb's, VST3 and LV2, in Ardour $(dpkg-query -W -f='${Version}' ardour))"
