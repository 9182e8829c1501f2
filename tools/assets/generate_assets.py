#!/usr/bin/env python3
"""Writes the editor's embedded design files into resources/.

    tools/fetch-fonts.sh                      # the fonts the labels are outlined from
    python3 tools/assets/generate_assets.py   # [resources folder]

Needs Debian's python3-fonttools, libharfbuzz-bin (hb-shape) and
librsvg2-bin (rsvg-convert). The output is deterministic: running it again
reproduces every file byte for byte. The fonts themselves are not written
here; they stay where tools/fetch-fonts.sh put them.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import background  # noqa: E402
import controls  # noqa: E402
import keyboard  # noqa: E402
from glyphs import MissingFonts  # noqa: E402
from layout import SPEEDS, UNITS, layout  # noqa: E402
from svgkit import document, filmstrip  # noqa: E402
from theme import theme  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def artwork():
    """{file name: SVG text} for every vector resource."""
    strips = {
        "synth_lead_mode.svg": controls.synth_lead_mode(),
        "auto_walk.svg": controls.auto_walk(),
        "test_tone.svg": controls.test_tone(),
        "mw_to_vel.svg": controls.mw_to_vel(),
        "transpose.svg": controls.transpose(),
        "transpose_dec.svg": controls.step_button("transpose_dec", "-"),
        "transpose_inc.svg": controls.step_button("transpose_inc", "+"),
        "scale.svg": controls.scale_button(),
        "modwheel.svg": keyboard.modwheel(),
        "pitchwheel.svg": keyboard.pitchwheel(),
    }
    for name, label, _ in UNITS:
        strips[name + ".svg"] = controls.unit_button(name, label)
    for name, label, _ in SPEEDS:
        strips[name + ".svg"] = controls.speed_button(name, label)
    strips.update(keyboard.key_sprites())
    files = {name: filmstrip(frames) for name, frames in strips.items()}
    files["walk_down.svg"] = document(controls.walk_indicator("walk_down"))
    files["walk_up.svg"] = document(controls.walk_indicator("walk_up"))
    files["handle.svg"] = document(keyboard.handle())
    files["anchor.svg"] = document(keyboard.anchor())
    return files


def json_text(value):
    return json.dumps(value, indent=2, ensure_ascii=False) + "\n"


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources")
    try:
        files = {name: text.encode() for name, text in artwork().items()}
        files["background.png"] = background.render()
    except MissingFonts as error:
        print(f"generate_assets: {error}", file=sys.stderr)
        return 1
    files["figma-elements.json"] = json_text(layout()).encode()
    files["theme.json"] = json_text(theme()).encode()
    os.makedirs(out, exist_ok=True)
    changed = 0
    for name in sorted(files):
        path = os.path.join(out, name)
        if os.path.exists(path):
            with open(path, "rb") as existing:
                if existing.read() == files[name]:
                    continue
        with open(path, "wb") as target:
            target.write(files[name])
        changed += 1
    print(f"generate_assets: {len(files)} files in {out}, {changed} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
