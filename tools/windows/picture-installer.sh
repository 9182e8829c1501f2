#!/usr/bin/env bash
# Pictures the Windows installer's pages as a person clicking Next sees them, under Wine on
# a virtual display: welcome, licence, components and (after installing into a scratch
# prefix) finish, into build-windows/installer-pages/page-<n>.png. For looking at the
# installer's artwork and texts; the release check tests what it installs.
#   bash tools/windows/picture-installer.sh [setup.exe]   (default: the one in dist/)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VELLORAN_WINDOWS_BUILD:-$root/build-windows}"
version="$(bash "$root/packaging/version.sh")"
setup="${1:-$root/dist/Velloran-$version-windows-x64-setup.exe}"
out="$build/installer-pages"
[[ -f "$setup" ]] || { echo "no $setup: run make release first" >&2; exit 1; }

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$build/wine-pictures" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer prompts
rm -rf "$WINEPREFIX" "$out"
mkdir -p "$out"
DISPLAY= "$wine" wineboot --init > /dev/null 2>&1
"$wineserver" -w
"$wineserver" -k 2>/dev/null || true   # a wineserver started without a display keeps using none
"$wineserver" -w

export wine wineserver out
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$wine" "$1" &
    for _ in $(seq 60); do
        window="$(xdotool search --onlyvisible --name "Setup" 2>/dev/null | head -n1)"
        [[ -n "$window" ]] && break
        sleep 0.5
    done
    [[ -n "$window" ]] || { echo "the installer showed no window" >&2; exit 1; }
    sleep 2
    # Next on the welcome and licence pages, Install on the components page; the finish
    # page follows the installation on its own.
    for page in 1 2 3 4; do
        import -window root -trim +repage "$out/page-$page.png"
        xdotool key Return
        sleep 4
    done
    "$wineserver" -k' picture "$setup"
"$wineserver" -w
echo "pictures in $out: $(cd "$out" && echo page-*.png)"
