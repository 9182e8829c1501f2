#!/usr/bin/env bash
# Copies a built Velloran.vst3 (or Velloran.lv2) into a release folder and strips its binary
# of symbols and debug sections, printing the binary's size before and after:
#   bash packaging/stage-bundle.sh <built Velloran.vst3|Velloran.lv2> <destination folder> [strip tool]
# The build tree keeps its symbols for debugging; only the copy that ships is stripped.
set -euo pipefail

bundle="${1:?usage: stage-bundle.sh <Velloran.vst3> <destination> [strip]}"
dest="${2:?usage: stage-bundle.sh <Velloran.vst3> <destination> [strip]}"
strip_tool="${3:-strip}"

name="$(basename "$bundle")"
[[ -d "$bundle/Contents" || -f "$bundle/manifest.ttl" ]] || { echo "not a built bundle: $bundle" >&2; exit 1; }
mkdir -p "$dest"
rm -rf "${dest:?}/$name"
cp -r "$bundle" "$dest/$name"

# One binary per bundle: Contents/x86_64-linux/Velloran.so or Contents/x86_64-win/Velloran.vst3,
# or an LV2's libVelloran.so beside its TTL files.
if [[ "$name" == *.lv2 ]]; then
    mapfile -t binaries < <(find "$dest/$name" -maxdepth 1 -name '*.so' -type f)
else
    mapfile -t binaries < <(find "$dest/$name/Contents" -path '*/x86_64-*/*' -type f)
fi
((${#binaries[@]} == 1)) || { echo "expected one binary in $bundle, found ${#binaries[@]}" >&2; exit 1; }
binary="${binaries[0]}"

before="$(stat -c %s "$binary")"
# As Debian strips shared objects: symbols, and the compiler-version and note sections.
"$strip_tool" --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
after="$(stat -c %s "$binary")"
chmod 0644 "$binary"
echo "stripped ${binary#"$dest"/}: $before -> $after bytes"
