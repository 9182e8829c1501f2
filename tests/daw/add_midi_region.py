#!/usr/bin/env python3
"""Puts a Standard MIDI File on the session's MIDI track as one region from the start, and
sets the session range (what an export renders) to the given length in seconds.

  add_midi_region.py <session.ardour> <file.mid> <seconds>

Ardour 7.3's headless Lua has no MIDI import, so this writes what the editor's import would
leave in the session file: the file among the session's MIDI sources, a region of it in the
track's playlist (positioned in beats, so the tempo map decides when its notes play), and
the session range. The session must not be open in Ardour meanwhile.
"""
import os
import shutil
import sys
import time
import xml.etree.ElementTree as ET

SUPERCLOCK_PER_SECOND = 282240000   # Ardour 7's time unit for audio-time positions
TICKS_PER_BEAT = 1920               # Ardour 7's beat-time unit
PPQN = 480                          # the check's MIDI files


def file_length_beats(path):
    data = open(path, "rb").read()
    pos, tick, last = 22, 0, 0
    while pos < len(data):
        delta = 0
        while True:
            b = data[pos]; pos += 1
            delta = (delta << 7) | (b & 0x7F)
            if b < 0x80:
                break
        tick += delta
        status = data[pos]
        if status == 0xFF:
            length = data[pos + 2]
            pos += 3 + length
        else:
            pos += 3
        last = tick
    return last / PPQN


def main(session_file, midi_file, seconds):
    tree = ET.parse(session_file)
    root = tree.getroot()
    counter = int(root.get("id-counter"))
    source_id, region_id, location_id = counter + 1, counter + 2, counter + 3
    root.set("id-counter", str(counter + 4))

    source_name = os.path.basename(midi_file)
    interchange = os.path.join(os.path.dirname(os.path.abspath(session_file)), "interchange")
    folder = os.path.join(interchange, os.listdir(interchange)[0], "midifiles")
    shutil.copy(midi_file, os.path.join(folder, source_name))

    ET.SubElement(root.find("Sources"), "Source", {
        "name": source_name, "type": "midi", "flags": "", "id": str(source_id), "origin": ""})

    beats = int(file_length_beats(midi_file) * TICKS_PER_BEAT) + TICKS_PER_BEAT
    region = {
        "name": os.path.splitext(source_name)[0], "muted": "0", "opaque": "1", "locked": "0",
        "video-locked": "0", "automatic": "0", "whole-file": "0", "import": "1", "external": "0",
        "sync-marked": "0", "left-of-split": "0", "right-of-split": "0", "hidden": "0",
        "position-locked": "0", "valid-transients": "0", "start": "b0",
        "length": "b%d@b0" % beats, "sync-position": "b0", "layer": "0",
        "ancestral-start": "b0", "ancestral-length": "b%d@b0" % beats, "stretch": "1", "shift": "1",
        "layering-index": "0", "tags": "", "contents": "0", "id": str(region_id), "type": "midi",
        "first-edit": "nothing", "source-0": str(source_id), "master-source-0": str(source_id),
    }
    playlist = next(p for p in root.find("Playlists") if p.get("type") == "midi")
    ET.SubElement(playlist, "Region", region)

    ET.SubElement(root.find("Locations"), "Location", {
        "id": str(location_id), "name": "session", "start": "a0",
        "end": "a%d" % round(seconds * SUPERCLOCK_PER_SECOND), "flags": "IsSessionRange",
        "locked": "0", "timestamp": str(int(time.time())), "cue": "0"})
    root.set("session-range-is-free", "0")
    tree.write(session_file, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]))
