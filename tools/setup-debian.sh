#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build and test Velloran.
# Run as root; safe to run again (installs only what is missing).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make
    juce-modules-source
    libgtest-dev libbenchmark-dev
    xvfb xauth
    python3
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
