#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build and test Velloran.
# Run as root; safe to run again (installs only what is missing).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make
    juce-modules-source
    libgtest-dev libbenchmark-dev
    xvfb xauth
    python3 python3-fonttools libxml2-utils librsvg2-bin libharfbuzz-bin woff2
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

# The fonts the plug-in embeds come from the npm registry (pinned, checksummed).
if ! command -v npm >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends nodejs npm
fi
bash "$(dirname "$0")/fetch-fonts.sh"
