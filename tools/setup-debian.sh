#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build and test Velloran.
# Run as root; safe to run again (installs only what is missing).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config make ccache
    juce-modules-source
    libjack-jackd2-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth
    jackd2 jack-capture xdotool x11-utils python3-numpy
    python3 python3-fonttools libxml2-utils librsvg2-bin libharfbuzz-bin woff2
)
# The LV2 bundle: lilv hosts it in the host tool and tests; lv2_validate (with sordi) and
# lv2info check its TTL.
packages+=(liblilv-dev lilv-utils lv2-dev sordi serdi)

bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"

# The fonts the plug-in embeds come from the npm registry (pinned, checksummed).
command -v npm >/dev/null || bash "$(dirname "$0")/install-missing.sh" nodejs npm
bash "$(dirname "$0")/fetch-fonts.sh"
