#!/usr/bin/env python3
"""Exits 0 when a Windows program carries every image of an .ico file, byte for byte:

    python3 packaging/windows/has-icon.py <file.exe> <icon.ico>

A program's icon resources hold the .ico's images unchanged (the resource compiler and
NSIS copy them as they are), so finding each one in the file shows the program shows
that icon, and not a default one, without any Windows tool.
"""
import struct
import sys


def images(ico):
    _, kind, count = struct.unpack("<HHH", ico[:6])
    if kind != 1:
        raise SystemExit("not an .ico file")
    for k in range(count):
        width, _, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", ico[6 + 16 * k:22 + 16 * k])
        yield width or 256, ico[offset:offset + length]


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: has-icon.py <file.exe> <icon.ico>")
    with open(sys.argv[1], "rb") as f:
        program = f.read()
    with open(sys.argv[2], "rb") as f:
        icon = f.read()
    missing = [size for size, data in images(icon) if program.find(data) < 0]
    if missing:
        raise SystemExit(f"{sys.argv[1]} lacks the {missing} px images of {sys.argv[2]}")
    print(f"{sys.argv[1]} carries every image of {sys.argv[2]}")
