#!/usr/bin/env bash
# Copies the built app (velloran on Linux, Velloran.exe on Windows) into a release folder
# and strips the copy as stage-bundle.sh strips the plug-in, printing its size before and after:
#   bash packaging/stage-app.sh <built app> <destination folder> [strip tool]
set -euo pipefail

app="${1:?usage: stage-app.sh <built app> <destination> [strip]}"
dest="${2:?usage: stage-app.sh <built app> <destination> [strip]}"
strip_tool="${3:-strip}"

[[ -f "$app" ]] || { echo "not a built app: $app" >&2; exit 1; }
mkdir -p "$dest"
staged="$dest/$(basename "$app")"
cp "$app" "$staged"
before="$(stat -c %s "$staged")"
"$strip_tool" --strip-unneeded --remove-section=.comment --remove-section=.note "$staged"
after="$(stat -c %s "$staged")"
chmod 0755 "$staged"
echo "stripped $(basename "$app"): $before -> $after bytes"
