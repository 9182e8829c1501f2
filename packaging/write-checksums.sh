#!/usr/bin/env bash
# Writes dist/SHA256SUMS over every release file in the folder (bash packaging/write-checksums.sh <dist>).
set -euo pipefail
dist="${1:?usage: write-checksums.sh <dist folder>}"
cd "$dist"
mapfile -t files < <(find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort)
((${#files[@]})) || { echo "nothing to sum in $dist" >&2; exit 1; }
sha256sum "${files[@]}" > SHA256SUMS
cat SHA256SUMS
