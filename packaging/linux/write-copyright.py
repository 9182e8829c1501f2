#!/usr/bin/env python3
"""Writes the .deb's machine-readable copyright file (Debian copyright-format 1.0).

    python3 packaging/linux/write-copyright.py <output file>

The plug-in binary holds Velloran's own code, JUCE, the VST3 SDK files JUCE compiles in,
and the embedded fonts; the app holds the same and the JACK headers. The licence
paragraphs are copied from the real files: the ISC and BSD-3-clause texts from Debian's
copyright file of the JUCE it is built with, the Steinberg licence from the LICENSE.txt
inside JUCE's copy of the SDK, the OFL from the fonts' own licence file, the LGPL-2.1+
grant and the JACK authors from Debian's copyright file of libjack-jackd2-dev. The GPL
and the LGPL are referred to in /usr/share/common-licenses, as Debian policy asks.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
JUCE_COPYRIGHT = pathlib.Path("/usr/share/doc/juce-modules-source/copyright")
VST3_LICENSE = pathlib.Path("/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK/LICENSE.txt")
OFL = ROOT / "resources" / "fonts" / "OFL-DMSans.txt"
JACK_COPYRIGHT = pathlib.Path("/usr/share/doc/libjack-jackd2-dev/copyright")
LV2_COPYING = pathlib.Path("/usr/share/juce/modules/juce_audio_processors/format_types/LV2_SDK/lv2/COPYING")


def as_field_text(lines):
    """Continuation lines of a field: one leading space, empty lines written as ' .'."""
    return "\n".join(" " + line if line.strip() else " ." for line in lines)


def standalone_licence(copyright_file, name):
    """The text of a 'License: <name>' paragraph that carries its own text."""
    lines = copyright_file.read_text(encoding="utf-8").splitlines()
    for index, line in enumerate(lines):
        if line == "License: " + name and index + 1 < len(lines) and lines[index + 1].startswith(" "):
            text = []
            for following in lines[index + 1:]:
                if not following.startswith(" "):
                    break
                text.append(following)
            return "\n".join(text)
    raise SystemExit(f"no licence text for {name} in {copyright_file}")


def copyright_of_all_files(copyright_file):
    """The Copyright field of the 'Files: *' paragraph, continuation lines included."""
    lines = copyright_file.read_text(encoding="utf-8").splitlines()
    start = lines.index("Files: *")
    field = next(i for i in range(start, len(lines)) if lines[i].startswith("Copyright:"))
    text = [lines[field][len("Copyright:"):].strip()]
    for following in lines[field + 1:]:
        if not following.startswith(" "):
            break
        text.append(following.strip())
    return "\n ".join(text)


def ofl_text():
    """The OFL itself, without the font's own copyright line that heads the file."""
    lines = OFL.read_text(encoding="utf-8").splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("This Font Software is licensed"))
    return as_field_text(lines[start:])


def lv2_copyright():
    """The holders named in the COPYING of JUCE's copy of the LV2 headers, as a field."""
    lines = LV2_COPYING.read_text(encoding="utf-8").split("\n\n")[:2]
    holders = [" ".join(paragraph.split()).split("Copyright ", 1)[1].rstrip(".") for paragraph in lines]
    return "\n ".join(holders)


def main(output):
    vst3 = VST3_LICENSE.read_text(encoding="utf-8").splitlines()
    text = f"""Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Velloran
Upstream-Contact: Quillmere
Comment:
 The plug-in binary, usr/lib/vst3/Velloran.vst3, and the app,
 usr/bin/velloran, hold Velloran's own code and these parts of others, each
 listed below with its licence: JUCE 7.0.5 (Debian's juce-modules-source),
 used under its open-source licence, the GPL version 3, with its audio and
 MIDI device code (juce_audio_devices, ISC) at work in the app; the
 Steinberg VST3 SDK files JUCE compiles in; the embedded DM Sans and Roboto
 fonts; in the app only, the JACK headers (Debian's libjack-jackd2-dev).
 The LV2 plug-in, usr/lib/lv2/Velloran.lv2, holds the same as the VST3,
 with the LV2 headers JUCE compiles in instead of the VST3 SDK.
 THIRD_PARTY_NOTICES.md in the release archives has the same list with the
 full texts.

Files: *
Copyright: 2026 Quillmere
License: GPL-3+

Files: juce/modules/*
Copyright: 2015-2022 Raw Material Software Ltd
License: GPL-3
Comment: JUCE 7.0.5, compiled into the plug-in binary.

Files: juce/modules/juce_core/*
 juce/modules/juce_events/*
 juce/modules/juce_audio_basics/*
 juce/modules/juce_audio_devices/*
Copyright: 2015-2023 Raw Material Software Ltd
License: ISC

Files: juce/modules/juce_audio_processors/format_types/VST3_SDK/*
Copyright: 2018-2021 Steinberg Media Technologies GmbH
License: GPL-3 or Steinberg-VST3
Comment: The VST3 SDK files JUCE compiles into a VST3 plug-in.

Files: juce/modules/juce_audio_processors/format_types/VST3_SDK/base/*
Copyright: 2018-2021 Steinberg Media Technologies GmbH
License: BSD-3-clause

Files: jack/*
Copyright: {copyright_of_all_files(JACK_COPYRIGHT)}
License: LGPL-2.1+
Comment: The JACK headers (jack/jack.h and those it includes) from Debian's
 libjack-jackd2-dev, compiled into the app. The app opens JACK's library at
 run time when it is installed; it ships no part of it.

Files: juce/modules/juce_audio_processors/format_types/LV2_SDK/lv2/*
Copyright: {lv2_copyright()}
License: ISC
Comment: The LV2 headers JUCE compiles into an LV2 plug-in.

Files: resources/fonts/DMSans-*.ttf
Copyright: 2014 The DM Sans Project Authors (https://github.com/googlefonts/dm-fonts)
License: OFL-1.1

Files: resources/fonts/Roboto-*.ttf
Copyright: 2011 The Roboto Project Authors (https://github.com/googlefonts/roboto-classic)
License: OFL-1.1

License: GPL-3+
 This program is free software: you can redistribute it and/or modify
 it under the terms of the GNU General Public License as published by
 the Free Software Foundation, either version 3 of the License, or
 (at your option) any later version.
 .
 This program is distributed in the hope that it will be useful,
 but WITHOUT ANY WARRANTY; without even the implied warranty of
 MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the
 GNU General Public License for more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3".

License: GPL-3
 This program is free software: you can redistribute it and/or modify
 it under the terms of the GNU General Public License version 3, as
 published by the Free Software Foundation.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3".

License: ISC
{standalone_licence(JUCE_COPYRIGHT, "ISC")}

License: BSD-3-clause
{standalone_licence(JUCE_COPYRIGHT, "BSD-3-clause")}

License: Steinberg-VST3
{as_field_text(vst3)}

License: LGPL-2.1+
{standalone_licence(JACK_COPYRIGHT, "LGPL-2.1+")}

License: OFL-1.1
{ofl_text()}
"""
    pathlib.Path(output).write_text(text, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: write-copyright.py <output file>")
    main(sys.argv[1])
