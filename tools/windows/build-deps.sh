#!/usr/bin/env bash
# Cross-builds the two image libraries JUCE's graphics module needs on Windows, libpng and
# libjpeg-turbo, from Debian's own source packages into a static prefix:
#
#   bash tools/windows/build-deps.sh <deps-folder>      -> <deps-folder>/prefix/{include,lib}
#
# Debian's JUCE does not ship the copies JUCE normally compiles in, and Debian has no MinGW
# build of either library. The sources are fetched with apt-get into the deps folder (never
# into the repository). apt-get reads a private deb-src list there, so the machine's own apt
# configuration is left alone. Running it again when the prefix is complete does nothing.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="$(mkdir -p "${1:?usage: build-deps.sh <deps-folder>}" && cd "$1" && pwd)"
prefix="$deps/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs="${VELLORAN_JOBS:-2}"
mingw_root=/usr/x86_64-w64-mingw32

if [[ -f "$prefix/lib/libpng16.a" && -f "$prefix/lib/libjpeg.a" && -f "$prefix/include/jpegint.h" ]]; then
    echo "image libraries already in $prefix"
    exit 0
fi

# --- sources -----------------------------------------------------------------------------
apt_dir="$deps/apt"
mkdir -p "$apt_dir/lists/partial" "$deps/src"
cat > "$apt_dir/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
             -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")
apt-get -qq "${apt_options[@]}" update

fetch_source() {
    local package="$1"
    if ! compgen -G "$deps/src/$package-*/CMakeLists.txt" >/dev/null; then
        # The security mirror sometimes lists a version it does not serve yet; the
        # release's own version is the fallback. Progress goes to stderr: stdout is the
        # source folder this function returns.
        (cd "$deps/src" && { apt-get -qq "${apt_options[@]}" source "$package" \
                             || apt-get -qq "${apt_options[@]}" source "$package/bookworm"; }) >&2
    fi
    compgen -G "$deps/src/$package-*/CMakeLists.txt" | head -n1 | xargs dirname
}

png_src="$(fetch_source libpng1.6)"
jpeg_src="$(fetch_source libjpeg-turbo)"

cross_configure() {   # <source> <build> <cmake options...>
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

# --- libpng: static only, no executables, tests or SIMD ------------------------------------
cross_configure "$png_src" "$deps/build-png" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
    -DZLIB_INCLUDE_DIR="$mingw_root/include" -DZLIB_LIBRARY="$mingw_root/lib/libz.a"
cmake --build "$deps/build-png" --parallel "$jobs"
cmake --install "$deps/build-png"

# --- libjpeg-turbo: the static libjpeg (v6b API) only, no SIMD, no TurboJPEG --------------
cross_configure "$jpeg_src" "$deps/build-jpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# Only the library: its command-line tools and tests are of no use here.
cmake --build "$deps/build-jpeg" --parallel "$jobs" --target jpeg-static
mkdir -p "$prefix/include" "$prefix/lib"
cp "$deps/build-jpeg/libjpeg.a" "$prefix/lib/"
# jpegint.h too, because JUCE compiles its loader with JPEG_INTERNALS.
cp "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$deps/build-jpeg/jconfig.h" "$prefix/include/"

# JUCE includes jpeglib.h inside its own namespace and then names jpeglibNamespace::boolean.
# The Windows jconfig.h skips its typedef when windows.h came first (as it always has in
# JUCE), which leaves that name undefined: make the typedef unconditional.
jconfig="$prefix/include/jconfig.h"
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1  /* always: JUCE names jpeglibNamespace::boolean */|' "$jconfig"
grep -q '^#if 1  /\* always' "$jconfig" || { echo "jconfig.h: boolean guard not found" >&2; exit 1; }

echo "image libraries installed in $prefix"
