#!/usr/bin/env bash
# Installs what the Windows release files need on top of the Windows cross build's
# packages (run as root; installs only what is missing).
set -euo pipefail
here="$(dirname "$0")"

bash "$here/../setup-debian.sh"
bash "$here/../../tools/windows/setup-debian.sh"
bash "$here/../../tools/install-missing.sh" nsis zip unzip file \
    python3-markdown   # the guide the installer opens, as a web page (packaging/make-guide-html.py)
