#!/usr/bin/env bash
# Puts the app's menu entry and icons under a share folder, where the desktop finds them:
#   <share>/applications/velloran.desktop
#   <share>/icons/hicolor/<N>x<N>/apps/velloran.png   (N = 48, 64, 128, 256)
#   <share>/icons/hicolor/scalable/apps/velloran.svg
# The .deb passes usr/share; the tarball a share/ folder the user copies to ~/.local/share.
#   bash packaging/linux/add-desktop-files.sh <share folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
art="$here/../../resources/app"
share="${1:?usage: add-desktop-files.sh <share folder>}"

install -D -m 0644 "$here/velloran.desktop" "$share/applications/velloran.desktop"
for png in "$art"/velloran-*.png; do
    size="$(basename "$png" .png)"; size="${size#velloran-}"
    install -D -m 0644 "$png" "$share/icons/hicolor/${size}x${size}/apps/velloran.png"
done
install -D -m 0644 "$art/velloran.svg" "$share/icons/hicolor/scalable/apps/velloran.svg"
