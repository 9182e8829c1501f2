#!/usr/bin/env bash
# Writes THIRD_PARTY_NOTICES.md (or the file named as the first argument): every
# third-party component inside the shipped binaries, the licence it comes under, and the
# full licence texts, copied from the real files rather than retyped:
#   JUCE           Debian's copyright file of juce-modules-source (the JUCE the releases use)
#   VST3 SDK       the LICENSE.txt JUCE ships with its copy of the SDK
#   LV2            the COPYING JUCE ships with its copy of the LV2 headers
#   fonts          the OFL files tools/fetch-fonts.sh brings with the fonts
#   JACK headers   Debian's copyright file of libjack-jackd2-dev, the LGPL 2.1 it names,
#                  and the notice at the top of each header the Linux app compiles in
#   Windows only   Debian's copyright files of libpng, libjpeg-turbo, zlib and MinGW-w64
#                  (winpthreads), which the Windows build compiles in statically
# The result is committed; packaging/check-notices.sh fails when it is out of date.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/THIRD_PARTY_NOTICES.md}"
juce_modules=/usr/share/juce/modules

sources=(   # title | file
    "JUCE 7 (Debian package juce-modules-source)|/usr/share/doc/juce-modules-source/copyright"
    "VST3 SDK (as shipped inside JUCE)|$juce_modules/juce_audio_processors/format_types/VST3_SDK/LICENSE.txt"
    "LV2 headers (as shipped inside JUCE; LV2 bundle only)|$juce_modules/juce_audio_processors/format_types/LV2_SDK/lv2/COPYING"
    "DM Sans font|$root/resources/fonts/OFL-DMSans.txt"
    "Roboto font|$root/resources/fonts/OFL-Roboto.txt"
    "libpng (Windows build only)|/usr/share/doc/libpng16-16/copyright"
    "libjpeg-turbo (Windows build only)|/usr/share/doc/libjpeg62-turbo/copyright"
    "zlib (Windows build only)|/usr/share/doc/zlib1g/copyright"
    "MinGW-w64 runtime and winpthreads (Windows build only)|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
    "JACK headers (Linux app only; Debian package libjack-jackd2-dev)|/usr/share/doc/libjack-jackd2-dev/copyright"
    "GNU Lesser General Public License 2.1 (the JACK headers' licence)|/usr/share/common-licenses/LGPL-2.1"
)

# The JACK headers JUCE's audio device code includes (jack/jack.h and what it pulls in),
# as the compiler finds them.
mapfile -t jack_headers < <(printf '#include <jack/jack.h>\n' | g++ -x c++ -M - 2>/dev/null |
    tr ' \\' '\n\n' | grep '/jack/.*\.h$' | LC_ALL=C sort -u)
((${#jack_headers[@]})) || { echo "no JACK headers found (run tools/setup-debian.sh)" >&2; exit 1; }

for entry in "${sources[@]}"; do
    file="${entry##*|}"
    [[ -f "$file" ]] || { echo "missing $file (run packaging/setup-debian.sh and tools/fetch-fonts.sh)" >&2; exit 1; }
done

{
cat <<'HEADER'
# Third-party notices

Velloran itself is free software under the GNU General Public License, version 3 or
(at your option) any later version: see `LICENSE`. The shipped plug-in binaries also
contain the work of others, listed here with their licences. The full licence texts
follow, copied unchanged from the files named above each one.

## Which JUCE licence applies

JUCE may be used in a distributed product only under its commercial licence or under its
open-source licence. Velloran's releases are built with Debian's JUCE 7.0.5, whose
open-source licence is the GNU GPL version 3 (Debian's copyright file below says so for
the modules Velloran uses, with juce_core, juce_events, juce_audio_basics and
juce_audio_devices under the ISC licence). Every shipped binary therefore uses JUCE under
the GPLv3, which Velloran's own GPL-3.0-or-later licence fits. Anyone who builds Velloran
with JUCE 8 uses JUCE under the GNU AGPL version 3 instead, and that binary must then be
distributed under the AGPLv3's terms.

## What is inside each binary

The plug-ins and the app are built from the same code; the app adds JUCE's audio and MIDI
device code at work (ALSA and JACK on Linux; WASAPI, DirectSound and Windows MIDI on
Windows), JUCE's standalone wrapper and, on Linux, the JACK headers; the LV2 adds the LV2
headers JUCE compiles in.

| Component | Licence | Linux plug-ins (VST3, LV2) and app | Windows plug-in and app |
|---|---|---|---|
| JUCE 7.0.5 modules: core, events, data structures, graphics, GUI basics and extra, audio basics, devices, formats, processors and utils, plug-in client (with the standalone app wrapper) | GPL-3 (ISC for core, events, audio basics, audio devices) | compiled in | compiled in |
| JACK API headers (`jack/jack.h` and the headers it includes, Debian's libjack-jackd2-dev) | LGPL-2.1+ | compiled into the app | - |
| Steinberg VST3 SDK, the copy inside JUCE | GPL-3 (or Steinberg's VST3 licence); `base/` BSD-3-clause | compiled in | compiled in |
| LV2 headers (atom, MIDI, state, time, UI, URID and the other LV2 extensions), the copy inside JUCE | ISC | compiled into the LV2 bundle | - |
| DM Sans fonts (variable, italic variable, Bold), Copyright 2014 The DM Sans Project Authors | SIL Open Font License 1.1 | embedded | embedded |
| Roboto font (variable, Latin subset), Copyright 2011 The Roboto Project Authors | SIL Open Font License 1.1 | embedded | embedded |
| libpng 1.6 | libpng licence | system library (not shipped) | compiled in |
| libjpeg-turbo | IJG licence (BSD-BY-LC-NE), BSD-3-clause, zlib | system library (not shipped) | compiled in |
| zlib | zlib licence | system library (not shipped) | compiled in |
| MinGW-w64 runtime, winpthreads | ZPL-2.1, MIT-style and public domain parts (see the text) | - | compiled in |
| GCC runtime (libgcc, libstdc++) | GPL-3 with the GCC Runtime Library Exception | system library | compiled in |

On Linux the plug-in and the app use the system's own libpng, libjpeg, zlib, FreeType,
fontconfig and X11 libraries, and the app ALSA's libasound and, when installed, JACK's
libjack (opened at run time); the package manager installs them under their own licences.
The GCC
Runtime Library Exception lets the GCC runtime be combined with a program under any
licence and asks for no notice; it is listed so nothing inside the binary goes unnamed.
HEADER

for entry in "${sources[@]}"; do
    title="${entry%%|*}"
    file="${entry##*|}"
    shown="${file/#$root\//}"
    printf '\n## %s\n\nFrom `%s`:\n\n~~~~text\n' "$title" "$shown"
    cat "$file"
    # Every block ends on a new line, whatever its file did.
    [[ -z "$(tail -c1 "$file")" ]] || printf '\n'
    printf '~~~~\n'
done

printf '\n## The JACK headers'"'"' own notices (Linux app only)\n\n'
printf 'The comment each header the app compiles in opens with:\n'
for header in "${jack_headers[@]}"; do
    printf '\n`%s`:\n\n~~~~text\n' "$header"
    sed -n '1,/\*\//p' "$header"
    printf '~~~~\n'
done
} > "$out.tmp"
mv "$out.tmp" "$out"
echo "wrote $out"
