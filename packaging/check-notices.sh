#!/usr/bin/env bash
# Fails when the committed THIRD_PARTY_NOTICES.md is not what packaging/generate-notices.sh
# makes from the licence files on this machine (a licence file changed, or a component
# was added to the generator and the file not regenerated).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fresh="$(mktemp)"
trap 'rm -f "$fresh"' EXIT
bash "$root/packaging/generate-notices.sh" "$fresh" >/dev/null
if diff -u "$root/THIRD_PARTY_NOTICES.md" "$fresh" > "$fresh.diff"; then
    echo "ok    THIRD_PARTY_NOTICES.md matches the licence files"
    rm -f "$fresh.diff"
else
    head -40 "$fresh.diff"; rm -f "$fresh.diff"
    echo "FAIL  THIRD_PARTY_NOTICES.md is out of date: run bash packaging/generate-notices.sh"
    exit 1
fi
