#!/usr/bin/env python3
"""Checks the embedded design files against what the plug-in relies on.

    python3 tests/assets/check_assets.py [resources folder]

Layout rectangles, frame counts, images, texts and effects; the theme's menu
values; every vector filmstrip's frame count, frame size and structure, id
uniqueness and self-contained frames; the backdrop's format; and the fetched
fonts. Prints one line per failure and ends with "N passed, N failed".
Needs Python 3 with fontTools (Debian python3-fonttools); runs xmllint
(Debian libxml2-utils) on every SVG when it is installed.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG_NS = "http://www.w3.org/2000/svg"
TOL = 0.0001
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def ok(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL: {what}")
        return condition

    def near(self, actual, expected, what):
        good = isinstance(actual, (int, float)) and not isinstance(actual, bool) and abs(actual - expected) <= TOL
        return self.ok(good, f"{what}: {actual!r}, expected {expected}")

    def equal(self, actual, expected, what):
        return self.ok(actual == expected, f"{what}: {actual!r}, expected {expected!r}")


# --- layout ------------------------------------------------------------------

TOP_LEVEL = ["background", "keyboard", "modwheel", "pitchwheel", "synth_lead_mode", "auto_walk", "straight",
             "dotted", "triplet", "speed_32nd", "speed_16th", "speed_8th", "speed_quarter", "speed_half",
             "speed_whole", "mw_to_vel", "transpose", "transpose_dec", "transpose_slider", "transpose_inc", "title",
             "test_tone", "scale"]

# name: (parent, (x, y, w, h), numFrames, imgFile, textContent); None = key absent
ELEMENTS = {
    "background": (None, (0, 0, 800, 414), None, "background.png", "VELLORAN"),
    "walk_down": ("background", (292, 385, 96, 19), 3, "walk_down.svg", "WALK DOWN"),
    "walk_up": ("background", (414, 385, 96, 19), 3, "walk_up.svg", "WALK UP"),
    "keyboard": (None, (63, 304, 715, 74), None, None, None),
    "modwheel": (None, (35, 313, 16, 60), 128, "modwheel.svg", None),
    "pitchwheel": (None, (15, 313, 16, 60), 128, "pitchwheel.svg", None),
    "synth_lead_mode": (None, (31, 72, 206, 154), 6, "synth_lead_mode.svg", "Synth Lead Mode"),
    "auto_walk": (None, (265, 72, 253, 195), 6, "auto_walk.svg", "Auto Walk"),
    "straight": (None, (290.8572, 199, 64, 55), 6, "straight.svg", "STRAIGHT"),
    "dotted": (None, (358.8572, 199, 64, 55), 6, "dotted.svg", "DOTTED"),
    "triplet": (None, (426.8572, 199, 64, 55), 6, "triplet.svg", "TRIPLET"),
    "speed_32nd": (None, (465.8572, 164, 34, 23), 6, "speed_32nd.svg", "1/32"),
    "speed_16th": (None, (428.8572, 164, 34, 23), 6, "speed_16th.svg", "1/16"),
    "speed_8th": (None, (391.8572, 164, 34, 23), 6, "speed_8th.svg", "1/8"),
    "speed_quarter": (None, (354.8572, 164, 34, 23), 6, "speed_quarter.svg", "1/4"),
    "speed_half": (None, (317.8572, 164, 34, 23), 6, "speed_half.svg", "1/2"),
    "speed_whole": (None, (280.8572, 164, 34, 23), 6, "speed_whole.svg", "1/1"),
    "mw_to_vel": (None, (281, 84, 64, 27), 6, "mw_to_vel.svg", "VEL"),
    "transpose": (None, (546, 72, 223, 133), 1, "transpose.svg", "Transpose"),
    "transpose_dec": (None, (662, 88, 19, 23), 3, "transpose_dec.svg", "-"),
    "transpose_slider": (None, (682, 88, 41, 23), None, None, "0"),
    "transpose_inc": (None, (724, 88, 19, 23), 3, "transpose_inc.svg", "+"),
    "title": (None, (287, 22, 227, 27), None, None, None),
    "test_tone": (None, (29, 20, 140, 34), 6, "test_tone.svg", "Test Tone"),
    "scale": (None, (546, 222, 223, 30), 3, "scale.svg", "C Major"),
}

LIME, INK = "#f1ffcc", "#2f2f2f"
SPEED_STYLE = (LIME, 11, "DM Sans", 700, "CENTER", None, (0, 5, 34, 14))
STEP_STYLE = (INK, 20, "DM Sans", 400, "LEFT", None, (4.4287, 4, 11, 14))
# name: (color, fontSize, fontFamily, fontWeight, textAlignHorizontal, letterSpacing, box)
TEXT_STYLES = {
    "background": (LIME, 37.14, "DM Sans", 700, "LEFT", -8, (285, 11.7143, 230, 48)),
    "walk_down": (LIME, 10, "DM Sans", 700, "LEFT", None, (23, 6, 64, 7)),
    "walk_up": (LIME, 10, "DM Sans", 700, "LEFT", None, (19, 6, 45, 7)),
    "synth_lead_mode": (LIME, 15, "DM Sans", 700, "CENTER", -4, (20, 20, 166, 20)),
    "auto_walk": (LIME, 15, "DM Sans", 700, "CENTER", -4, (20, 16, 213, 20)),
    "straight": (LIME, 10, "Roboto", 700, "LEFT", None, (8, 38, 49, 12)),
    "dotted": (LIME, 10, "Roboto", 700, "LEFT", None, (13, 38, 38, 12)),
    "triplet": (LIME, 10, "Roboto", 700, "LEFT", None, (12, 38, 40, 12)),
    "speed_32nd": SPEED_STYLE, "speed_16th": SPEED_STYLE, "speed_8th": SPEED_STYLE,
    "speed_quarter": SPEED_STYLE, "speed_half": SPEED_STYLE, "speed_whole": SPEED_STYLE,
    "mw_to_vel": (LIME, 10, "Roboto", 700, "LEFT", None, (41, 8, 18, 12)),
    "transpose": (LIME, 15, "DM Sans", 700, "LEFT", -4, (20, 18, 183, 20)),
    "transpose_dec": STEP_STYLE, "transpose_inc": STEP_STYLE,
    "transpose_slider": (INK, 13, "DM Sans", 700, "CENTER", None, (0, 7, 41, 9)),
    "test_tone": (LIME, 13.7143, "DM Sans", 700, "CENTER", -4, (41, 12, 60, 10)),
    "scale": (LIME, 13, "DM Sans", 700, "LEFT", None, (54, 8, 140, 14)),
}

PANELS = ("synth_lead_mode", "auto_walk", "transpose")
PANEL_SHADOW = {"color": "#000000", "alpha": 0.7, "offsetX": 0, "offsetY": 0, "blur": 32, "spread": 0}
KEY_SHADOW = {"color": "#000000", "alpha": 0.35, "offsetX": 0, "offsetY": 4, "blur": 10, "spread": 0}
SLIDER_VISUALS = {"bg": LIME, "color": INK, "fontSize": 13, "fontFamily": "DM Sans", "fontWeight": 700,
                  "textAlignHorizontal": "CENTER"}


def flatten(entries, parent=None, out=None):
    out = {} if out is None else out
    for entry in entries:
        out[entry.get("name")] = (parent, entry)
        flatten(entry.get("children", []), entry.get("name"), out)
    return out


def check_text_style(c, name, entry, style):
    colour, size, family, weight, align, spacing, box = style
    text = entry.get("text")
    if not c.ok(isinstance(text, dict), f"{name}: has a \"text\" object"):
        return
    c.equal(text.get("color"), colour, f"{name} text color")
    c.near(text.get("fontSize"), size, f"{name} text fontSize")
    c.equal(text.get("fontFamily"), family, f"{name} text fontFamily")
    c.equal(text.get("fontWeight"), weight, f"{name} text fontWeight")
    c.equal(text.get("fontStyle"), "Bold" if weight == 700 else "Regular", f"{name} text fontStyle")
    c.equal(text.get("textAlignHorizontal"), align, f"{name} text textAlignHorizontal")
    if spacing is None:
        c.ok("letterSpacing" not in text, f"{name}: text has no letterSpacing")
    else:
        c.near(text.get("letterSpacing"), spacing, f"{name} text letterSpacing")
    for key, value in zip(("x", "y", "width", "height"), box):
        c.near(text.get(key), value, f"{name} text {key}")


def check_elements(c, doc):
    top = [e.get("name") for e in doc["elements"]]
    c.equal(top, TOP_LEVEL, "top-level element order")
    found = flatten(doc["elements"])
    for name, (parent, rect, frames, image, text) in ELEMENTS.items():
        if not c.ok(name in found, f"element {name} exists"):
            continue
        actual_parent, entry = found[name]
        c.equal(actual_parent, parent, f"{name} parent")
        for key, value in zip(("x", "y", "width", "height"), rect):
            c.near(entry.get(key), value, f"{name} {key}")
        for key, value in (("numFrames", frames), ("imgFile", image), ("textContent", text)):
            if value is None:
                c.ok(key not in entry, f"{name}: no \"{key}\"")
            else:
                c.equal(entry.get(key), value, f"{name} {key}")
        if name in TEXT_STYLES:
            check_text_style(c, name, entry, TEXT_STYLES[name])
        else:
            c.ok("text" not in entry, f"{name}: no \"text\" object")
        if name in PANELS:
            c.equal(entry.get("backgroundBlur"), 4, f"{name} backgroundBlur")
            c.equal(entry.get("shadow"), PANEL_SHADOW, f"{name} shadow")
        elif name != "keyboard":
            c.ok("backgroundBlur" not in entry and "shadow" not in entry, f"{name}: no blur or shadow")
        c.equal(entry.get("isBg", False), name == "background", f"{name} isBg")
    slider = found.get("transpose_slider", (None, {}))[1]
    c.equal(slider.get("dynamicText"), True, "transpose_slider dynamicText")
    c.equal(found.get("scale", (None, {}))[1].get("dynamicText"), True, "scale dynamicText")
    c.equal(slider.get("vector"), True, "transpose_slider vector")
    visuals = dict(slider.get("visuals") or {})
    c.equal(visuals.pop("fontStyle", None), "Bold", "transpose_slider visuals fontStyle")
    c.equal(visuals, SLIDER_VISUALS, "transpose_slider visuals")
    vector_users = [n for n, (_, e) in found.items() if "vector" in e]
    c.equal(vector_users, ["transpose_slider"], "elements carrying \"vector\"")


WHITES = ["c", "d", "e", "f", "g", "a", "b"]
BLACKS = {"csharp": 10.35, "dsharp": 27.79, "fsharp": 61.59, "gsharp": 78.69, "asharp": 95.89}


def expected_keys():
    """(name, x, y, w, h, is white) in the file's child order."""
    keys = []
    for octave in range(5, -1, -1):
        for i in range(6, -1, -1):
            keys.append((f"{WHITES[i]}{octave}", 119.18857 * octave + 17.03143 * i, 4, 16, 70, True))
        for name in ("asharp", "gsharp", "fsharp", "dsharp", "csharp"):
            keys.append((f"{name}{octave}", 119.18857 * octave + BLACKS[name], 0.871429, 12, 47, False))
    return keys


def check_keyboard(c, doc):
    keyboard = next((e for e in doc["elements"] if e.get("name") == "keyboard"), {})
    children = keyboard.get("children", [])
    expected = expected_keys()
    c.equal([k.get("name") for k in children], [k[0] for k in expected], "keyboard child order")
    for entry, (name, x, y, w, h, white) in zip(children, expected):
        for key, value in zip(("x", "y", "width", "height"), (x, y, w, h)):
            c.near(entry.get(key), value, f"{name} {key}")
        c.equal(entry.get("numFrames"), 2, f"{name} numFrames")
        colour = "white" if white else "black"
        c.equal(entry.get("imgFile"), f"pno_key_playable_active_{colour}.svg", f"{name} imgFile")
        if white:
            octave = int(name[-1])
            is_c = name[0] == "c"
            c.equal(entry.get("textContent", ""), str(octave) if is_c else "", f"{name} textContent")
            c.equal(entry.get("dynamicText"), True, f"{name} dynamicText")
            text = entry.get("text", {})
            label_width = {0: 8, 1: 4}.get(octave, 7) if is_c else 0
            for key, value in (("fontSize", 10.406142), ("fontWeight", 700), ("letterSpacing", 8), ("x", 4),
                               ("y", 53.01889), ("width", label_width), ("height", 14)):
                c.near(text.get(key), value, f"{name} text {key}")
            for key, value in (("color", "#000000"), ("fontFamily", "DM Sans"), ("textAlignHorizontal", "LEFT"),
                               ("fontStyle", "Bold")):
                c.equal(text.get(key), value, f"{name} text {key}")
            c.ok("shadow" not in entry, f"{name}: no shadow")
        else:
            c.equal(entry.get("shadow"), KEY_SHADOW, f"{name} shadow")
            c.ok("text" not in entry and "textContent" not in entry, f"{name}: no text")


def check_layout(c, folder):
    path = os.path.join(folder, "figma-elements.json")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as error:
        c.ok(False, f"figma-elements.json parses: {error}")
        return
    c.equal((doc.get("width"), doc.get("height")), (800, 414), "layout design size")
    if c.ok(isinstance(doc.get("elements"), list), "layout has an elements array"):
        check_elements(c, doc)
        check_keyboard(c, doc)


# --- theme -----------------------------------------------------------------

MENU = {"bg": "#d4d4d4", "text": "#1d1d1f", "border": "#c2c1c1", "hoverBg": "rgba(0,122,255,0.35)",
        "selectedBg": "#007aff", "selectedText": "#ffffff", "itemHeight": 24, "headerHeight": 18,
        "separatorHeight": 9, "padding": 4, "leftPad": 24, "cornerRadius": 6, "shadowMargin": 8}
REFERENCE_SECTIONS = ("keyboard", "cursor", "anchor", "directionIndicator", "text", "accents", "background")


def check_theme(c, folder):
    try:
        with open(os.path.join(folder, "theme.json"), encoding="utf-8") as f:
            theme = json.load(f)
    except (OSError, ValueError) as error:
        c.ok(False, f"theme.json parses: {error}")
        return
    menu = theme.get("menu", {})
    for key, value in MENU.items():
        c.equal(menu.get(key), value, f"theme menu.{key}")
    fonts = theme.get("fonts", {})
    c.equal(fonts.get("menuSize"), 12, "theme fonts.menuSize")
    c.ok("menuHeaderSize" not in fonts, "theme fonts has no menuHeaderSize")
    c.ok(isinstance(theme.get("_comment"), str) and theme.get("_comment"), "theme has a _comment")
    for section in REFERENCE_SECTIONS:
        c.ok(isinstance(theme.get(section), dict) and theme.get(section), f"theme has a {section} section")


# --- vector artwork ----------------------------------------------------------

SIX = ["synth_lead_mode", "auto_walk", "test_tone", "straight", "dotted", "triplet", "speed_whole", "speed_half",
       "speed_quarter", "speed_8th", "speed_16th", "speed_32nd", "mw_to_vel"]
SIX_SIZES = {"synth_lead_mode": (206, 154), "auto_walk": (253, 195), "test_tone": (140, 34), "mw_to_vel": (64, 27),
             "straight": (64, 55), "dotted": (64, 55), "triplet": (64, 55)}
# file: (frames, width, height); frames None = a plain drawing without nested frames
ARTWORK = {f"{n}.svg": (6,) + SIX_SIZES.get(n, (34, 23)) for n in SIX}
ARTWORK.update({
    "transpose_dec.svg": (3, 19, 23), "transpose_inc.svg": (3, 19, 23), "scale.svg": (3, 223, 30), "transpose.svg": (1, 223, 133),
    "modwheel.svg": (128, 16, 60), "pitchwheel.svg": (128, 16, 60),
    "walk_down.svg": (None, 96, 19), "walk_up.svg": (None, 96, 19),
    "handle.svg": (None, 14, 19), "anchor.svg": (None, 30, 30),
})
for kind in ("playable_active", "playable_inactive", "keysnap_active", "keysnap_inactive"):
    ARTWORK[f"pno_key_{kind}_white.svg"] = (2, 16, 70)
    ARTWORK[f"pno_key_{kind}_black.svg"] = (2, 12, 47)

# Elements the plug-in's SVG reader does not draw; artwork must not rely on them.
UNSUPPORTED = {"text", "filter", "mask", "pattern", "image", "foreignObject", "style"}
REFERENCE = re.compile(r"url\(#([^)]+)\)")


def local(tag):
    return tag.split("}", 1)[-1]


def number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def check_frame_contents(c, name, frame, label):
    """Ids referenced in a frame must be defined in that same frame."""
    defined = {e.get("id") for e in frame.iter() if e.get("id")}
    for e in frame.iter():
        for value in e.attrib.values():
            for ref in REFERENCE.findall(value):
                c.ok(ref in defined, f"{name} {label}: url(#{ref}) is defined in the same frame")
        if local(e.tag) in UNSUPPORTED:
            c.ok(False, f"{name} {label}: uses <{local(e.tag)}>, which the plug-in does not draw")


def check_svg(c, folder, name, shape):
    frames, width, height = shape
    try:
        root = ET.parse(os.path.join(folder, name)).getroot()
    except (OSError, ET.ParseError) as error:
        c.ok(False, f"{name} parses: {error}")
        return
    c.equal(root.tag, f"{{{SVG_NS}}}svg", f"{name} root element")
    ids = [e.get("id") for e in root.iter() if e.get("id")]
    c.ok(len(ids) == len(set(ids)), f"{name}: ids are unique across the file")
    nested = [e for e in root if e.tag == f"{{{SVG_NS}}}svg"]
    if frames is None:
        c.equal(nested, [], f"{name} nested frames")
        c.equal((number(root.get("width")), number(root.get("height"))), (width, height), f"{name} size")
        check_frame_contents(c, name, root, "drawing")
        return
    c.equal((number(root.get("width")), number(root.get("height"))), (width, frames * height),
            f"{name} document size")
    c.equal(len(nested), frames, f"{name} frame count")
    c.equal(len(nested), len(list(root)), f"{name}: nothing but frames at the top level")
    for k, frame in enumerate(nested):
        label = f"frame {k}"
        got = tuple(number(frame.get(a)) for a in ("x", "y", "width", "height"))
        c.equal(got, (0, k * height, width, height), f"{name} {label} x, y, width, height")
        view = [number(v) for v in (frame.get("viewBox") or "").replace(",", " ").split()]
        c.equal(view, [0, 0, width, height], f"{name} {label} viewBox")
        c.ok(frame.get("fill"), f"{name} {label}: has a fill attribute")
        c.ok(any(local(e.tag) == "defs" for e in frame), f"{name} {label}: has its own defs")
        check_frame_contents(c, name, frame, label)


def check_artwork(c, folder):
    for name, shape in ARTWORK.items():
        if c.ok(os.path.exists(os.path.join(folder, name)), f"{name} exists"):
            check_svg(c, folder, name, shape)
    xmllint = shutil.which("xmllint")
    if xmllint:
        for name in sorted(f for f in os.listdir(folder) if f.endswith(".svg")):
            run = subprocess.run([xmllint, "--noout", os.path.join(folder, name)], capture_output=True, text=True)
            first = (run.stderr.strip().splitlines() or [""])[0]
            c.ok(run.returncode == 0, f"xmllint --noout {name}: {first}")


# --- background and fonts ------------------------------------------------------

def check_background(c, folder):
    path = os.path.join(folder, "background.png")
    if not c.ok(os.path.exists(path), "background.png exists"):
        return
    with open(path, "rb") as f:
        data = f.read()
    if not c.ok(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "background.png is a PNG"):
        return
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    c.equal((width, height, depth, colour), (1600, 828, 8, 6), "background.png width, height, depth, RGBA")
    chunks, pos = [], 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    try:
        raw = zlib.decompress(b"".join(d for k, d in chunks if k == b"IDAT"))
        c.equal(len(raw), height * (1 + width * 4), "background.png pixel data size")
    except zlib.error as error:
        c.ok(False, f"background.png pixel data decompresses: {error}")


# file: (family, bold, italic, variation axes)
FONTS = {
    "DMSans-VariableFont_opsz,wght.ttf": ("DM Sans", False, False, {"opsz", "wght"}),
    "DMSans-Bold.ttf": ("DM Sans", True, False, set()),
    "DMSans-Italic-VariableFont_opsz,wght.ttf": ("DM Sans", False, True, {"opsz", "wght"}),
    "Roboto-VariableFont_wdth,wght.ttf": ("Roboto", False, False, {"wdth", "wght"}),
}


def check_fonts(c, folder):
    try:
        from fontTools.ttLib import TTFont
    except ImportError:
        c.ok(False, "fontTools is importable (Debian python3-fonttools)")
        return
    fonts_dir = os.path.join(folder, "fonts")
    for name, (family, bold, italic, axes) in FONTS.items():
        path = os.path.join(fonts_dir, name)
        if not c.ok(os.path.exists(path), f"font {name} exists (run tools/fetch-fonts.sh)"):
            continue
        try:
            font = TTFont(path)
        except Exception as error:  # any parse failure means the plug-in cannot load it either
            c.ok(False, f"font {name} parses: {error}")
            continue
        names = {font["name"].getDebugName(i) or "" for i in (1, 16)}
        c.ok(any(n.startswith(family) for n in names), f"font {name} family is {family}: {names}")
        c.equal(font["OS/2"].usWeightClass >= 700, bold, f"font {name} is bold")
        c.equal(bool(font["head"].macStyle & 2), italic, f"font {name} is italic")
        found = {a.axisTag for a in font["fvar"].axes} if "fvar" in font else set()
        c.equal(found, axes, f"font {name} variation axes")
        cmap = font.getBestCmap() or {}
        c.ok(all(ord(ch) in cmap for ch in "AZaz09+-/"), f"font {name} covers basic Latin")
    for licence in ("OFL-DMSans.txt", "OFL-Roboto.txt"):
        path = os.path.join(fonts_dir, licence)
        text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        c.ok("SIL Open Font License" in text, f"{licence} holds the font licence")


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources")
    c = Checks()
    for name in ("figma-elements.json", "theme.json"):
        c.ok(os.path.exists(os.path.join(folder, name)), f"{name} exists")
    check_layout(c, folder)
    check_theme(c, folder)
    check_artwork(c, folder)
    check_background(c, folder)
    check_fonts(c, folder)
    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
