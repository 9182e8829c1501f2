#!/usr/bin/env bash
# Prints Velloran's version: the one in project() of the top-level CMakeLists.txt, which
# names every release file and is compiled into the plug-in. Scripts ask here instead of
# keeping a copy.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
version="$(sed -n 's/^project(Velloran VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "no version in project() of $root/CMakeLists.txt" >&2; exit 1; }
printf '%s\n' "$version"
