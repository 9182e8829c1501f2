#!/usr/bin/env python3
"""Checks, from `xev -root -event substructure` output recorded from before the app started,
that the app showed one top-level window once: a window manager must see a single window
appear and stay (replacing it would flash it and lose its place and icon), and it must be
the window that was clicked. Windows with override-redirect (menus, tooltips) are not the
window manager's and are left out; so are windows created and never shown.
Usage: top_level_windows.py <xev log> <id of the clicked window, as xdotool prints it>"""
import re
import sys

log_path, clicked = sys.argv[1], int(sys.argv[2], 0)
text = open(log_path, encoding="utf-8", errors="replace").read()

events = []   # (kind, window id, override-redirect or None), in the order the server sent them
for block in re.split(r"\n\s*\n", text):
    kind = re.match(r"\s*(\w+) event,", block)
    window = re.search(r"\n\s*(?:parent|event) 0x[0-9a-f]+, window (0x[0-9a-f]+)", block)
    if kind and window:
        override = re.search(r"override (YES|NO)", block)
        events.append((kind.group(1), int(window.group(1), 16), override and override.group(1) == "YES"))

created = [w for kind, w, override in events if kind == "CreateNotify" and not override]
shown = [w for kind, w, override in events if kind == "MapNotify" and not override]
gone = [(kind, w) for kind, w, _ in events if kind in ("UnmapNotify", "DestroyNotify") and w in shown]

print(f"top-level windows: {len(created)} created, {len(set(shown))} shown "
      f"({', '.join(hex(w) for w in dict.fromkeys(shown))}), clicked {hex(clicked)}")

problems = []
if len(set(shown)) != 1:
    problems.append(f"{len(set(shown))} windows were shown instead of one")
if clicked not in shown:
    problems.append("the clicked window is not one the app showed")
if gone:
    problems.append("a shown window went away: " + ", ".join(f"{kind} {hex(w)}" for kind, w in gone))
if problems:
    sys.exit("; ".join(problems))
