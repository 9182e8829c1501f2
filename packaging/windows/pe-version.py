#!/usr/bin/env python3
"""Prints a string of a Windows binary's version resource, e.g. its ProductVersion:

    python3 packaging/windows/pe-version.py <file.exe|dll> <key>

The VERSIONINFO block stores each string as UTF-16LE: a header, the key, padding to four
bytes, then the value. Reading it this way needs no Windows tool; the installer check uses
it on the installer and on the plug-in DLL.
"""
import sys


def version_string(data, key):
    needle = (key + "\0").encode("utf-16-le")
    at = data.find(needle)
    if at < 0:
        return None
    value_at = at + len(needle)
    value_at += (-value_at) % 4   # values start on a four-byte boundary
    end = value_at
    while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
        end += 2
    return data[value_at:end].decode("utf-16-le")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: pe-version.py <file> <key>")
    with open(sys.argv[1], "rb") as f:
        value = version_string(f.read(), sys.argv[2])
    if value is None:
        raise SystemExit(f"no {sys.argv[2]} in {sys.argv[1]}")
    print(value)
