#!/usr/bin/env bash
# Velloran-<version>-linux-x86_64.tar.gz: one top folder with the stripped bundle, the
# stripped app (velloran) with its menu entry and icons under share/, LICENSE,
# THIRD_PARTY_NOTICES.md, CHANGELOG.md and INSTALL.txt.
#   bash packaging/linux/make-tarball.sh <staged folder holding Velloran.vst3 and velloran> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
staged="${1:?usage: make-tarball.sh <staged folder> <dist folder>}"
dist="${2:?usage: make-tarball.sh <staged folder> <dist folder>}"
version="$(bash "$here/../version.sh")"
name="Velloran-$version-linux-x86_64"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/../fill-archive-folder.sh" "$staged" "$work/$name"
bash "$here/add-desktop-files.sh" "$work/$name/share"

# Owner, order and times fixed, so the same files make the same archive.
mkdir -p "$dist"
tar --sort=name --owner=0 --group=0 --numeric-owner --mode='u+rwX,go+rX,go-w' \
    --mtime="@${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 0)}" \
    -C "$work" -czf "$dist/$name.tar.gz" "$name"
echo "wrote $dist/$name.tar.gz"
