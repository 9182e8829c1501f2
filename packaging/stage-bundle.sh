#!/usr/bin/env bash
# Copies a built Velloran.vst3 into a release folder and strips its binary of symbols
# and debug sections, printing the binary's size before and after:
#   bash packaging/stage-bundle.sh <built Velloran.vst3> <destination folder> [strip tool]
# The build tree keeps its symbols for debugging; only the copy that ships is stripped.
set -euo pipefail

bundle="${1:?usage: stage-bundle.sh <Velloran.vst3> <destination> [strip]}"
dest="${2:?usage: stage-bundle.sh <Velloran.vst3> <destination> [strip]}"
strip_tool="${3:-strip}"

[[ -d "$bundle/Contents" ]] || { echo "not a built bundle: $bundle" >&2; exit 1; }
mkdir -p "$dest"
rm -rf "$dest/Velloran.vst3"
cp -r "$bundle" "$dest/Velloran.vst3"

# One binary per bundle: Contents/x86_64-linux/Velloran.so or Contents/x86_64-win/Velloran.vst3.
mapfile -t binaries < <(find "$dest/Velloran.vst3/Contents" -path '*/x86_64-*/*' -type f)
((${#binaries[@]} == 1)) || { echo "expected one binary in $bundle, found ${#binaries[@]}" >&2; exit 1; }
binary="${binaries[0]}"

before="$(stat -c %s "$binary")"
# As Debian strips shared objects: symbols, and the compiler-version and note sections.
"$strip_tool" --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
after="$(stat -c %s "$binary")"
chmod 0644 "$binary"
echo "stripped ${binary#"$dest"/}: $before -> $after bytes"
