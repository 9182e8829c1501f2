#!/usr/bin/env bash
# Installs what the Windows cross build and its Wine smoke test need on top of the Linux
# build's packages. Run as root; installs only what is missing.
set -euo pipefail

bash "$(dirname "$0")/../setup-debian.sh"

packages=(
    g++-mingw-w64-x86-64-posix   # the cross compiler (posix threads: JUCE uses std::thread)
    libz-mingw-w64-dev           # zlib for Windows
    dpkg-dev                     # dpkg-source, which apt-get source unpacks with
    wine64 xvfb xauth            # the smoke test
    xdotool imagemagick          # the app under Wine: its window, and a picture of it
)

bash "$(dirname "$0")/../install-missing.sh" "${packages[@]}"
