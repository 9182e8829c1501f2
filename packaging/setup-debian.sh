#!/usr/bin/env bash
# Installs what making and checking the release files needs on top of the Linux build's
# packages (run as root; installs only what is missing). The Windows installer's tools
# come from packaging/windows/setup-debian.sh.
set -euo pipefail
here="$(dirname "$0")"

bash "$here/../tools/setup-debian.sh"

packages=(
    dpkg-dev               # dpkg-shlibdeps, dpkg-deb
    lintian                # the .deb's policy check
    desktop-file-utils     # desktop-file-validate: the app's menu entry
    xdotool                # finds the shipped app's window under Xvfb
    binutils               # strip
    mingw-w64-x86-64-dev   # only its copyright file: the notices name the Windows runtime
)
bash "$here/../tools/install-missing.sh" "${packages[@]}"
