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
# Each bundle is checked in an Ardour home of its own (ardour-env.sh): its scan cache holds
# that bundle only, checked before Ardour starts, and Ardour must list that one Velloran.
# Fails when Ardour is missing, when the plug-in is not in Ardour's scan cache, when a render
# is silent or when any check fails. Work files go to build/daw-check/; the stack of every
# abort of Ardour to build/daw-check/aborts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/daw"
work="$root/build/daw-check"
python=/usr/bin/python3   # Debian's, with python3-numpy

bash "$root/tools/setup-debian.sh"
bash "$root/tools/install-missing.sh" ardour python3-numpy gdb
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
mkdir -p "$work/deb-files"
dpkg-deb -x "$deb" "$work/deb-files"
packaged="$work/deb-files/usr/lib/vst3/Velloran.vst3"
packaged_lv2="$work/deb-files/usr/lib/lv2/Velloran.lv2"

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
# A run takes 5 to 15 s; one that has not ended after ardour_timeout has hung (a corrupted
# heap can deadlock in malloc instead of aborting) and is aborted. Ardour runs in a folder of
# its own with core files allowed, so an abort leaves a core there; gdb writes its stack
# (every thread) beside the run's log into aborts/, and the core is deleted.
ardour_timeout=90
lua() {
    local rc=0 log="$work/ardour7-lua.log" cores="$work/cores"
    ardour_ready || { echo "FAIL: Ardour's scan cache cannot be made again"; return; }
    rm -rf "$cores"
    mkdir -p "$cores"
    (cd "$cores" && ulimit -c unlimited && exec timeout -s ABRT "$ardour_timeout" ardour7-lua "$@") > "$log" 2>&1 || rc=$?
    grep -v -e "Ignored format" -e "^MIDI Clock in" -e "^MTC in" "$log" || true
    if [ "$rc" -ne 0 ]; then
        local saved
        saved="$work/aborts/ardour7-lua-exit-$rc-$(date +%s%N)"
        mkdir -p "$work/aborts"
        cp "$log" "$saved.log"
        abort_stack "$cores" > "$saved.stack.txt" 2>&1
        echo "(ardour7-lua exited with code $rc$( ((rc == 124)) && echo ", stopped after ${ardour_timeout} s"); log and stack: $saved.*)"
    fi
    rm -rf "$cores"
}

abort_stack() {
    local core
    core=$(ls "$1"/core* 2>/dev/null | head -n 1 || true)
    if [ -z "$core" ]; then
        echo "no core file in $1 (kernel.core_pattern: $(cat /proc/sys/kernel/core_pattern))"
        return
    fi
    timeout 120 gdb -q -batch -ex "echo the aborting thread:\n" -ex bt -ex "echo \nevery thread:\n" \
        -ex "thread apply all bt" /usr/lib/ardour7/luasession "$core" | grep -v "^\[New LWP"
}

# Ardour 7.3 now and then aborts with a corrupted heap around the end of an export, with
# Velloran in the session or without it (ACE Reasonable Synth alone does it too; see
# docs/development.md). Renders and session set-ups are therefore tried up to five times,
# each time from the session as it was before; the checks themselves never repeat. Every
# abort is logged with its stack and counted, and the time the failed tries took together is
# bounded: past rerun_budget seconds the run fails rather than going on.
attempts=5
aborts=0
rerun_budget=${DAW_RERUN_BUDGET:-180}
rerun_seconds=0

# after a failed try that started at <second>: counts it and fails when the budget is spent
count_abort() {
    aborts=$((aborts + 1))
    rerun_seconds=$((rerun_seconds + SECONDS - $1))
    if [ "$rerun_seconds" -gt "$rerun_budget" ]; then
        echo "FAIL: Ardour's aborts took $rerun_seconds s in this run ($aborts tries), more than $rerun_budget s"
        exit 1
    fi
}

# new_session <dir> <plug-ins> <seconds> <midi file> attribute=value ...
# Transpose goes in as Ardour sets a VST3's parameter; an LV2's controls are not Ardour
# parameters its Lua can set, so there it goes into the saved state as a project recall has it.
new_session() {
    local dir="$1" plugins="$2" seconds="$3" midi="$4" out try started by_state=()
    shift 4
    local by_parameter=(DAW_TRANSPOSE="$transpose")
    # (written as the plug-in writes it)
    if [[ "$plugins" == LV2:Velloran* ]]; then by_parameter=(); by_state=(param.transpose="$transpose.0"); fi
    for try in $(seq "$attempts"); do
        started=$SECONDS
        rm -rf "$dir"
        out=$( ((${#by_parameter[@]})) && export "${by_parameter[@]}"
            DAW_SESSION_DIR="$dir" DAW_SESSION_NAME=check DAW_PLUGINS="$plugins" lua "$here/new_session.lua")
        echo "$out"
        grep -q "^FAIL" <<<"$out" && exit 1
        grep -q "^saved" <<<"$out" && break
        count_abort "$started"
        [ "$try" -lt "$attempts" ] || { echo "FAIL: Ardour made no session in $dir"; exit 1; }
    done
    "$python" "$here/set_velloran_state.py" "$dir/check.ardour" \
        keySnapStart="$range_start" keySnapEnd="$range_end" "${by_state[@]}" "$@"
    "$python" "$here/add_midi_region.py" "$dir/check.ardour" "$midi" "$seconds"
}

# render <dir> <out name> [tempo]: renders the session and saves it
render() {
    local dir="$1" out try started
    rm -rf "$dir.before"
    cp -a "$dir" "$dir.before"
    for try in $(seq "$attempts"); do
        started=$SECONDS
        out=$(DAW_SESSION_DIR="$dir" DAW_SESSION_NAME=check DAW_OUT_DIR="$work/out" DAW_OUT_NAME="$2" \
            DAW_TEMPO="${3:-}" lua "$here/render.lua")
        echo "$out"
        grep -q "^FAIL" <<<"$out" && exit 1
        grep -q "^rendered" <<<"$out" && grep -q "^saved" <<<"$out" && break
        count_abort "$started"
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
exits=$(ls "$work"/aborts/*.log 2>/dev/null | wc -l)
echo "Ardour aborted $exits time(s): $aborts before its work was saved, run again ($rerun_seconds s in all), the others after (logs and stacks in $work/aborts)"
echo "PASS: daw-check (the built bundles and the .deb's, VST3 and LV2, in Ardour $(dpkg-query -W -f='${Version}' ardour))"
