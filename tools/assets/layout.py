"""The editor's layout ("figma-elements.json"): design size, element tree,
rectangles, frame counts, images, texts and effects.

The artwork modules read the text styles from here too, so a label drawn
into an image sits in exactly the box the layout gives it.
"""

import struct

LIME = "#f1ffcc"
INK = "#2f2f2f"

DESIGN_WIDTH = 800
DESIGN_HEIGHT = 414


def f32(value):
    """The value as the design tool stores it (single precision)."""
    return struct.unpack("f", struct.pack("f", value))[0]


def num(value):
    """JSON number: integral values as ints, everything else as float32."""
    if float(value).is_integer():
        return int(value)
    return f32(value)


# The unit row and the speed row share one horizontal offset in the design.
ROW_X = 290.857177734375 - 290.0

# name: (colour, size, family, weight, alignment, letter spacing or None, box)
TEXT_STYLES = {
    "background": (LIME, 37.14, "DM Sans", 700, "LEFT", -8, (285, 11.7143, 230, 48)),
    "walk_down": (LIME, 10, "DM Sans", 700, "LEFT", None, (23, 6, 64, 7)),
    "walk_up": (LIME, 10, "DM Sans", 700, "LEFT", None, (19, 6, 45, 7)),
    "synth_lead_mode": (LIME, 15, "DM Sans", 700, "CENTER", -4, (20, 20, 166, 20)),
    "auto_walk": (LIME, 15, "DM Sans", 700, "CENTER", -4, (20, 16, 213, 20)),
    "straight": (LIME, 10, "Roboto", 700, "LEFT", None, (8, 38, 49, 12)),
    "dotted": (LIME, 10, "Roboto", 700, "LEFT", None, (13, 38, 38, 12)),
    "triplet": (LIME, 10, "Roboto", 700, "LEFT", None, (12, 38, 40, 12)),
    "speed": (LIME, 11, "DM Sans", 700, "CENTER", None, (0, 5, 34, 14)),
    "mw_to_vel": (LIME, 10, "Roboto", 700, "LEFT", None, (41, 8, 18, 12)),
    "transpose": (LIME, 15, "DM Sans", 700, "LEFT", -4, (20, 18, 183, 20)),
    "transpose_step": (INK, 20, "DM Sans", 400, "LEFT", None, (4.4287, 4, 11, 14)),
    "transpose_slider": (INK, 13, "DM Sans", 700, "CENTER", None, (0, 7, 41, 9)),
    "test_tone": (LIME, 13.7143, "DM Sans", 700, "CENTER", -4, (41, 12, 60, 10)),
    "scale": (LIME, 13, "DM Sans", 700, "LEFT", None, (54, 8, 140, 14)),
}

SPEEDS = [  # element, label, x
    ("speed_32nd", "1/32", 465 + ROW_X),
    ("speed_16th", "1/16", 428 + ROW_X),
    ("speed_8th", "1/8", 391 + ROW_X),
    ("speed_quarter", "1/4", 354 + ROW_X),
    ("speed_half", "1/2", 317 + ROW_X),
    ("speed_whole", "1/1", 280 + ROW_X),
]

UNITS = [  # element, label, x
    ("straight", "STRAIGHT", 290 + ROW_X),
    ("dotted", "DOTTED", 358 + ROW_X),
    ("triplet", "TRIPLET", 426 + ROW_X),
]

PANEL_SHADOW = {"color": "#000000", "alpha": 0.7, "offsetX": 0, "offsetY": 0, "blur": 32, "spread": 0}
KEY_SHADOW = {"color": "#000000", "alpha": 0.35, "offsetX": 0, "offsetY": 4, "blur": 10, "spread": 0}


def style_name(element):
    if element.startswith("speed_"):
        return "speed"
    if element in ("transpose_dec", "transpose_inc"):
        return "transpose_step"
    return element


def text_object(style):
    colour, size, family, weight, align, spacing, box = TEXT_STYLES[style]
    text = {
        "color": colour,
        "fontSize": num(size),
        "fontFamily": family,
        "fontWeight": weight,
        "fontStyle": "Bold" if weight == 700 else "Regular",
        "textAlignHorizontal": align,
    }
    if spacing is not None:
        text["letterSpacing"] = spacing
    for key, value in zip(("x", "y", "width", "height"), box):
        text[key] = num(value)
    return text


def element(name, rect, frames=None, image=None, text=None, **extra):
    entry = {"name": name}
    for key, value in zip(("x", "y", "width", "height"), rect):
        entry[key] = num(value)
    if extra.pop("isBg", False):
        entry["isBg"] = True
    if frames is not None:
        entry["numFrames"] = frames
    if image is not None:
        entry["imgFile"] = image
    if text is not None:
        entry["textContent"] = text
    for key in ("dynamicText", "vector", "visuals", "shadow", "backgroundBlur"):
        if key in extra:
            entry[key] = extra.pop(key)
    if text is not None and style_name(name) in TEXT_STYLES:
        entry["text"] = text_object(style_name(name))
    if "children" in extra:
        entry["children"] = extra.pop("children")
    assert not extra, extra
    return entry


def panel(name, rect, frames, text):
    return element(name, rect, frames, name + ".svg", text,
                   shadow=dict(PANEL_SHADOW), backgroundBlur=4)


# Keyboard geometry: one octave is 119.18857 units wide, white keys are
# 17.03143 apart, black keys sit at fixed offsets inside the octave.
OCTAVE_WIDTH = 119.18857
WHITE_STEP = 17.03143
WHITE_NAMES = ["c", "d", "e", "f", "g", "a", "b"]
BLACK_KEYS = [("csharp", 10.35), ("dsharp", 27.79), ("fsharp", 61.59), ("gsharp", 78.69), ("asharp", 95.89)]
C_LABEL_WIDTH = {0: 8, 1: 4}


def white_key(octave, index):
    name = WHITE_NAMES[index]
    is_c = name == "c"
    text = {
        "color": "#000000",
        "fontSize": num(10.406142),
        "fontFamily": "DM Sans",
        "fontWeight": 700,
        "fontStyle": "Bold",
        "letterSpacing": 8,
        "textAlignHorizontal": "LEFT",
        "x": 4,
        "y": num(53.01889),
        "width": C_LABEL_WIDTH.get(octave, 7) if is_c else 0,
        "height": 14,
    }
    return {
        "name": f"{name}{octave}",
        "x": num(OCTAVE_WIDTH * octave + WHITE_STEP * index),
        "y": 4,
        "width": 16,
        "height": 70,
        "numFrames": 2,
        "imgFile": "pno_key_playable_active_white.svg",
        "textContent": str(octave) if is_c else "",
        "dynamicText": True,
        "text": text,
    }


def black_key(octave, name, offset):
    return {
        "name": f"{name}{octave}",
        "x": num(OCTAVE_WIDTH * octave + offset),
        "y": num(0.871429),
        "width": 12,
        "height": 47,
        "numFrames": 2,
        "imgFile": "pno_key_playable_active_black.svg",
        "shadow": dict(KEY_SHADOW),
    }


def keyboard_children():
    """Octave 5 down to 0; white keys b..c, then black keys a#..c#."""
    children = []
    for octave in range(5, -1, -1):
        children += [white_key(octave, i) for i in range(6, -1, -1)]
        children += [black_key(octave, n, x) for n, x in reversed(BLACK_KEYS)]
    return children


TRANSPOSE_VISUALS = {
    "bg": LIME,
    "color": INK,
    "fontSize": 13,
    "fontFamily": "DM Sans",
    "fontWeight": 700,
    "fontStyle": "Bold",
    "textAlignHorizontal": "CENTER",
}


def layout():
    background = element("background", (0, 0, 800, 414), image="background.png", text="VELLORAN", isBg=True,
                         children=[
                             element("walk_down", (292, 385, 96, 19), 3, "walk_down.svg", "WALK DOWN"),
                             element("walk_up", (414, 385, 96, 19), 3, "walk_up.svg", "WALK UP"),
                         ])
    elements = [
        background,
        element("keyboard", (63, 304, 715, 74), children=keyboard_children()),
        element("modwheel", (35, 313, 16, 60), 128, "modwheel.svg"),
        element("pitchwheel", (15, 313, 16, 60), 128, "pitchwheel.svg"),
        panel("synth_lead_mode", (31, 72, 206, 154), 6, "Synth Lead Mode"),
        panel("auto_walk", (265, 72, 253, 195), 6, "Auto Walk"),
    ]
    elements += [element(n, (x, 199, 64, 55), 6, n + ".svg", label) for n, label, x in UNITS]
    elements += [element(n, (x, 164, 34, 23), 6, n + ".svg", label) for n, label, x in SPEEDS]
    elements += [
        element("mw_to_vel", (281, 84, 64, 27), 6, "mw_to_vel.svg", "VEL"),
        panel("transpose", (546, 72, 223, 133), 1, "Transpose"),
        element("transpose_dec", (662, 88, 19, 23), 3, "transpose_dec.svg", "-"),
        element("transpose_slider", (682, 88, 41, 23), text="0", dynamicText=True, vector=True,
                visuals=dict(TRANSPOSE_VISUALS)),
        element("transpose_inc", (724, 88, 19, 23), 3, "transpose_inc.svg", "+"),
        element("title", (287, 22, 227, 27)),
        element("test_tone", (29, 20, 140, 34), 6, "test_tone.svg", "Test Tone"),
        # Just above the keyboard's right end, under the transpose panel. Its text is the
        # name of the scale the enabled keys form, written by the editor.
        element("scale", (546, 222, 223, 30), 3, "scale.svg", "C Major", dynamicText=True),
    ]
    return {"width": DESIGN_WIDTH, "height": DESIGN_HEIGHT, "elements": elements}


def rect_of(name):
    """Rectangle of a top-level or background-child element, for the artwork."""
    def find(entries):
        for entry in entries:
            if entry["name"] == name:
                return tuple(entry[k] for k in ("x", "y", "width", "height"))
            found = find(entry.get("children", []))
            if found:
                return found
        return None
    return find(layout()["elements"])
