#!/usr/bin/env python3
"""Where to click middle C on the app's on-screen keyboard: prints "<note> <x> <y>" in the
app window's own coordinates. The window is the app's bar over Velloran's window at its
800-pixel layout width, whose keyboard spans the range's 72 keys (24 to 95) as 42 white keys."""
import json
import pathlib
import sys

BAR_HEIGHT = 40          # the app's bar (source/app/AppBar.h)
LOWEST, WHITE_KEYS = 24, 42
NOTE = 60                # middle C: inside the default walking range, so it sounds itself

layout = json.loads((pathlib.Path(__file__).resolve().parents[2] / "resources" / "figma-elements.json").read_text())
keyboard = next(e for e in layout["elements"] if e["name"] == "keyboard")
white_index = (NOTE - LOWEST) // 12 * 7          # a C: a whole number of octaves above the lowest C
key_width = keyboard["width"] / WHITE_KEYS
x = keyboard["x"] + (white_index + 0.5) * key_width
y = BAR_HEIGHT + keyboard["y"] + keyboard["height"] * 0.85   # low on the key: below the black keys
print(NOTE, round(x), round(y))
