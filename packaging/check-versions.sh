#!/usr/bin/env bash
# The version every release file and text must carry agrees with the project version:
#   bash packaging/check-versions.sh [<version CMake configured>]
# Checks that packaging/version.sh reads what CMake's project() says (when CMake passes
# it) and that CHANGELOG.md has an entry for it, newest first. The release checks add the
# built files: file names, the .deb, the bundles, the installer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
version="$(bash "$root/packaging/version.sh")"
# shellcheck source=packaging/check-lib.sh
source "$root/packaging/check-lib.sh"

if [[ $# -gt 0 ]]; then
    check "packaging/version.sh reads CMake's project version ($1, read $version)" test "$1" = "$version"
fi
newest="$(sed -n 's/^## \[\([0-9][0-9.]*\)\].*/\1/p' "$root/CHANGELOG.md" | head -n1)"
check "CHANGELOG.md's newest entry is $version (found '${newest}')" test "$newest" = "$version"
exit "$status"
