#!/usr/bin/env bash
# velloran_<version>_amd64.deb: the stripped bundles in /usr/lib/vst3 and /usr/lib/lv2, the
# stripped app as /usr/bin/velloran with its manual page, menu entry and hicolor icons,
# Depends worked out by dpkg-shlibdeps from the real binaries (plus what the app opens at run
# time), the machine-readable copyright file, the upstream changelog and changelog.Debian.gz.
#   bash packaging/linux/make-deb.sh <staged folder holding Velloran.vst3, Velloran.lv2 and velloran> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
staged="${1:?usage: make-deb.sh <staged folder> <dist folder>}"
dist="${2:?usage: make-deb.sh <staged folder> <dist folder>}"
version="$(bash "$here/../version.sh")"

# Who answers for the package; one place, used by the control file and the changelog.
maintainer="Quillmere <velloran@quillmere.example>"
homepage="https://quillmere.example/velloran"

# Release date: the last commit's, so the same commit makes the same package.
epoch="${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/velloran"
docs="$tree/usr/share/doc/velloran"
mkdir -p "$tree/DEBIAN" "$tree/usr/lib/vst3" "$tree/usr/bin" "$docs"
cp -r "$staged/Velloran.vst3" "$tree/usr/lib/vst3/"
cp "$staged/velloran" "$tree/usr/bin/velloran"
bash "$here/add-desktop-files.sh" "$tree/usr/share"
mkdir -p "$tree/usr/share/man/man1"
gzip -9n < "$here/velloran.1" > "$tree/usr/share/man/man1/velloran.1.gz"
mkdir -p "$tree/usr/lib/lv2"
cp -r "$staged/Velloran.lv2" "$tree/usr/lib/lv2/"

python3 "$here/write-copyright.py" "$docs/copyright"
gzip -9n < "$root/CHANGELOG.md" > "$docs/changelog.gz"
cat > "$work/changelog.Debian" <<CHANGELOG
velloran ($version) stable; urgency=medium

  * Release $version, built from the upstream sources with Debian's JUCE.
    What changed for musicians: /usr/share/doc/velloran/changelog.gz.

 -- $maintainer  $(date -u -R -d "@$epoch")
CHANGELOG
gzip -9n < "$work/changelog.Debian" > "$docs/changelog.Debian.gz"

# dpkg-shlibdeps reads the package names from a debian/control beside it.
so="$tree/usr/lib/vst3/Velloran.vst3/Contents/x86_64-linux/Velloran.so"
mkdir -p "$work/shlibs/debian"
printf 'Source: velloran\n\nPackage: velloran\nArchitecture: amd64\n' > "$work/shlibs/debian/control"
lv2_so="$tree/usr/lib/lv2/Velloran.lv2/libVelloran.so"
depends="$(cd "$work/shlibs" && dpkg-shlibdeps -O "$so" "$lv2_so" "$tree/usr/bin/velloran" | sed -n 's/^shlibs:Depends=//p')"
[[ -n "$depends" ]] || { echo "dpkg-shlibdeps found no dependencies for $so" >&2; exit 1; }
# What JUCE opens with dlopen, which dpkg-shlibdeps cannot see: the app's window needs
# libX11 and libXext (JUCE gives up without them); the cursor, screen and render
# extensions only add features, and JACK is one of two audio systems (ALSA is linked).
depends="$depends, libx11-6, libxext6"
recommends="libjack-jackd2-0 | libjack-0.125, libxcursor1, libxinerama1, libxrandr2, libxrender1"

find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$tree/usr/bin/velloran"
installed_size="$(du -sk --exclude=DEBIAN "$tree" | cut -f1)"

sed -e "s|@VERSION@|$version|" -e "s|@MAINTAINER@|$maintainer|" -e "s|@HOMEPAGE@|$homepage|" \
    -e "s|@INSTALLED_SIZE@|$installed_size|" -e "s|@DEPENDS@|$depends|" -e "s/@RECOMMENDS@/$recommends/" \
    "$here/control.in" > "$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$epoch" {} +

mkdir -p "$dist"
deb="$dist/velloran_${version}_amd64.deb"
SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
echo "wrote $deb"
echo "Depends: $depends"
echo "Recommends: $recommends"
