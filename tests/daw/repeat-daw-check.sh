#!/usr/bin/env bash
# Runs make daw-check's script N times in a row on this machine and reports the failures and
# the time per run (median and worst), to measure how steady the check is:
#   bash tests/daw/repeat-daw-check.sh 20
# Each run's output goes to build/daw-check-runs/run-<i>.log, its abort logs and stacks to
# build/daw-check-runs/aborts-<i>/. Exits non-zero when any run failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
runs="${1:?usage: repeat-daw-check.sh <number of runs>}"
out="$root/build/daw-check-runs"
rm -rf "$out"
mkdir -p "$out"

failures=0
: > "$out/times"
for i in $(seq "$runs"); do
    started=$(date +%s.%N)
    bash "$root/tests/daw/run-daw-check.sh" > "$out/run-$i.log" 2>&1
    rc=$?
    seconds=$(echo "$(date +%s.%N) - $started" | bc)
    [ -d "$root/build/daw-check/aborts" ] && cp -r "$root/build/daw-check/aborts" "$out/aborts-$i"
    aborted=$(sed -n 's/^Ardour aborted \([0-9]*\) time(s): \([0-9]*\) before.*/\1 time(s), run again \2/p' "$out/run-$i.log")
    printf '%s\n' "$seconds" >> "$out/times"
    if [ "$rc" -eq 0 ]; then result=pass; else result=FAIL; failures=$((failures + 1)); fi
    printf 'run %d: %s in %.0f s, Ardour aborted %s\n' "$i" "$result" "$seconds" "${aborted:-?}"
    [ "$rc" -eq 0 ] || grep "FAIL" "$out/run-$i.log" | head -n 3 | sed 's/^/    /'
done
sort -n "$out/times" | awk -v failures="$failures" '
    { t[NR] = $1 }
    END {
        median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "%d runs, %d failed; per run: median %.0f s, best %.0f s, worst %.0f s\n", NR, failures, median, t[1], t[NR]
    }'
[ "$failures" -eq 0 ]
