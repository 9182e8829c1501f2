#!/usr/bin/env python3
"""Writes the MIDI files the Ardour check plays, and prints nothing.

  make_midi.py walk <out.mid>      teaching chord, anchor and walking keys (the walk table)
  make_midi.py autowalk <out.mid>  teaching chord, then one held anchor and a held key

Type 0 Standard MIDI Files, 480 ticks per quarter, no tempo event (the session's tempo map
decides the timing), written with the standard library.
"""
import pathlib
import struct
import sys

import walk_table

# The demo file's writer has the file format's pieces: its tick rate and variable lengths.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "demo"))
from make_demo_midi import TICKS, var_len  # noqa: E402


def write(path, notes):
    """notes: (start beat, length in beats, note number, velocity)."""
    events = []
    for start, length, number, velocity in notes:
        events.append((round(start * TICKS), bytes([0x90, number, velocity])))
        events.append((round((start + length) * TICKS), bytes([0x80, number, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))  # note-offs first
    track = bytearray()
    last = 0
    for tick, data in events:
        track += var_len(tick - last) + data
        last = tick
    track += var_len(0) + b"\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    with open(path, "wb") as f:
        f.write(header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


def walk_notes():
    notes = [(0, 0.5, n, 90) for n in walk_table.TEACHING_CHORD]
    first, step = walk_table.FIRST_BEAT, walk_table.STEP_BEATS
    count = len(walk_table.WALK)
    notes.append((first, step * count, walk_table.WALK[0][0], 100))          # the anchor, held
    for i, (key, _) in enumerate(walk_table.WALK[1:], start=1):
        notes.append((first + i * step, step * 0.5, key, 100))               # walking keys
    return notes


def autowalk_notes():
    notes = [(0, 0.5, n, 90) for n in walk_table.TEACHING_CHORD]
    start, length = walk_table.AUTO_FIRST_BEAT, walk_table.AUTO_BEATS
    notes.append((start, length, walk_table.WALK[0][0], 100))
    notes.append((start + 0.25, length - 0.25, walk_table.WALK[1][0], 100))
    return notes


if __name__ == "__main__":
    kind, out = sys.argv[1], sys.argv[2]
    write(out, {"walk": walk_notes, "autowalk": autowalk_notes}[kind]())
