#!/usr/bin/env python3
"""Writes walk-demo.mid: teaches a key set, walks over it, teaches another and walks again.

A plain Standard MIDI File (type 0, 480 ticks per quarter, 120 bpm) written with the
standard library, so the demo can be regenerated anywhere:  python3 make_demo_midi.py
"""
import pathlib
import struct

TICKS = 480


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def build_events():
    events = []  # (tick, bytes)

    def note(start_beats, length_beats, number, velocity=100):
        events.append((round(start_beats * TICKS), bytes([0x90, number, velocity])))
        events.append((round((start_beats + length_beats) * TICKS), bytes([0x80, number, 0])))

    # Teach A minor pentatonic (A C D E G) with a chord below the walking range.
    for n in (33, 36, 38, 40, 43):
        note(0, 1, n, 90)
    # Hold the anchor C4 and walk up and down with single keys around it.
    note(1, 7, 60, 100)
    for i, (n, vel) in enumerate([(62, 96), (64, 100), (67, 104), (65, 92), (59, 88), (57, 84), (64, 100)]):
        note(1.5 + i * 0.75, 0.6, n, vel)
    # Teach C major and walk the same gestures again: the melody changes with the keys.
    for n in (36, 40, 43, 41, 45, 47, 38):
        note(9, 1, n, 90)
    note(10, 7, 60, 100)
    for i, (n, vel) in enumerate([(62, 96), (64, 100), (67, 104), (65, 92), (59, 88), (57, 84), (64, 100)]):
        note(10.5 + i * 0.75, 0.6, n, vel)

    # Note-offs before note-ons at the same tick.
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))
    return events


def write(path):
    track = bytearray()
    track += var_len(0) + b"\xff\x51\x03" + (500000).to_bytes(3, "big")  # 120 bpm
    track += var_len(0) + b"\xff\x03" + var_len(11) + b"Velloran demo"[:11]
    last = 0
    for tick, data in build_events():
        track += var_len(tick - last) + data
        last = tick
    track += var_len(TICKS) + b"\xff\x2f\x00"

    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS)
    path.write_bytes(header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


if __name__ == "__main__":
    write(pathlib.Path(__file__).with_name("walk-demo.mid"))
