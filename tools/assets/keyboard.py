"""Artwork of the on-screen keyboard and the two wheels.

Key sprites (frames: normal, pressed) tell four kinds of key apart: bright
keys are enabled for walking, dim keys are not; warm keys lie inside the
walking range, cool blue keys outside it, where playing teaches the scale.
Enabled keys also carry a lime mark. The keyboard stretches sprites, the
handle and the anchor to their boxes by the drawing's bounds, so each of
those drawings starts with an invisible rectangle spanning its full frame.
"""

import math

import palette as p
from svgkit import Frame, fmt, rounded

KEY_KINDS = [  # file stem, playable, active
    ("playable_active", True, True),
    ("playable_inactive", True, False),
    ("keysnap_active", False, True),
    ("keysnap_inactive", False, False),
]

WHITE_BODY = {
    (True, True): p.KEY_WHITE_ON, (True, False): p.KEY_WHITE_OFF,
    (False, True): p.KEY_SNAP_WHITE_ON, (False, False): p.KEY_SNAP_WHITE_OFF,
}
BLACK_BODY = {
    (True, True): p.KEY_BLACK_ON, (True, False): p.KEY_BLACK_OFF,
    (False, True): p.KEY_SNAP_BLACK_ON, (False, False): p.KEY_SNAP_BLACK_OFF,
}


def bounds_anchor(f):
    f.rect(0, 0, f.width, f.height, fill=p.BLACK, opacity=0)


def white_key(prefix, playable, active, pressed):
    f = Frame(16, 70, prefix)
    bounds_anchor(f)
    top, bottom = WHITE_BODY[(playable, active)]
    body = rounded(0, 0, 16, 70, 0, 0, 2.5, 2.5)
    lip = 2.5 if pressed else 4.0
    if pressed:
        lit = 1.0 if active else 0.55
        f.path(body, fill=f.vertical(0, 70, [(0, top), (1, bottom)]))
        f.path(body, fill=f.vertical(0, 70, [(0, p.LIME, 0.7 * lit), (0.7, p.LIME, 0.92 * lit),
                                             (1, p.LIME_DEEP, lit)]))
    else:
        f.path(body, fill=f.vertical(0, 70, [(0, top), (0.8, top), (1, bottom)]))
    # Shade where the key runs under the felt strip; deeper while held down.
    shade, depth = (16, 0.5) if pressed else (10, 0.36)
    f.rect(0, 0, 16, shade, fill=f.vertical(0, shade, [(0, p.BLACK, depth), (0.45, p.BLACK, depth * 0.35),
                                                      (1, p.BLACK, 0)]))
    # Crisp left-edge light and right-edge shade
    f.line(0.5, 2, 0.5, 70 - lip - 1, p.WHITE, 1, 0.55 if playable else 0.3)
    f.line(15.5, 0, 15.5, 70 - lip, p.BLACK, 1, 0.16)
    # Front lip: lime on enabled keys, a darker band of the body colour otherwise.
    lip_shape = rounded(0, 70 - lip, 16, lip, 0, 0, 2.5, 2.5)
    if active:
        f.path(lip_shape, fill=f.vertical(70 - lip, 70, [(0, p.KEY_LIP[0]), (1, p.KEY_LIP[1])]))
        f.line(1, 70 - lip + 0.5, 15, 70 - lip + 0.5, p.WHITE, 1, 0.6)
    else:
        f.path(lip_shape, fill=bottom)
        f.path(lip_shape, fill=p.BLACK, opacity=0.22)
    return f


def black_key(prefix, playable, active, pressed):
    f = Frame(12, 47, prefix)
    bounds_anchor(f)
    top, bottom = BLACK_BODY[(playable, active)]
    f.path(rounded(0, 0, 12, 47, 0, 0, 1.8, 1.8), fill=f.vertical(0, 47, [(0, top), (1, bottom)]))
    # The key's top face, lighter than its sides, with a front bevel below it.
    face_bottom = 43.5 if pressed else 40.0
    face = rounded(1.5, 0, 9, face_bottom, 0, 0, 1.5, 1.5)
    if pressed:
        lit = 1.0 if active else 0.5
        f.path(face, fill=f.vertical(0, face_bottom, [(0, p.LIME, 0.35 * lit), (1, p.LIME, 0.85 * lit)]))
    else:
        f.path(face, fill=f.vertical(0, face_bottom, [(0, p.WHITE, 0.0), (0.7, p.WHITE, 0.07), (1, p.WHITE, 0.16)]))
    f.line(2, 1, 2, face_bottom - 2, p.WHITE, 1, 0.14)
    f.path(rounded(1.5, face_bottom, 9, 47 - face_bottom - 0.5, 0, 0, 1.5, 1.5), fill=p.BLACK, opacity=0.35)
    f.rect(0, 0, 12, 6, fill=f.vertical(0, 6, [(0, p.BLACK, 0.5), (1, p.BLACK, 0)]))
    # Enabled mark: solid inside the walking range, an outline outside it.
    if active:
        y = face_bottom - 6
        mark = p.INK if pressed else p.LIME  # ink once the face itself is lit
        if playable:
            f.rect(3, y, 6, 3, 1.5, fill=mark)
        else:
            f.rect(3.5, y + 0.5, 5, 2, 1, stroke=mark, width=1)
    return f


def key_sprites():
    """{file name: frames} for the eight key sprites."""
    sprites = {}
    for stem, playable, active in KEY_KINDS:
        for colour, draw in (("white", white_key), ("black", black_key)):
            short = stem.replace("playable", "p").replace("keysnap", "k").replace("_active", "a") \
                .replace("_inactive", "i")
            frames = [draw(f"{short}{colour[0]}{k}", playable, active, pressed=(k == 1)) for k in range(2)]
            sprites[f"pno_key_{stem}_{colour}.svg"] = frames
    return sprites


def handle():
    """Range handle: a lime tab pointing down at the edge of the walking range."""
    f = Frame(14, 19, "hd")
    bounds_anchor(f)
    shape = ("M3 0H11C12.657 0 14 1.343 14 3V11.2C14 12.1 13.6 12.9 12.9 13.5L7.9 18.6C7.4 19.1 6.6 19.1 6.1 18.6"
             "L1.1 13.5C0.4 12.9 0 12.1 0 11.2V3C0 1.343 1.343 0 3 0Z")
    # No outline: a stroke would widen the drawing's bounds, which the keyboard stretches to 14 x 19.
    f.path(shape, fill=f.vertical(0, 19, [(0, p.LIME_HOT), (0.55, p.LIME), (1, "#b9d46a")]))
    f.line(3, 1.2, 11, 1.2, p.WHITE, 1, 0.9)
    for x in (4.5, 7, 9.5):
        f.line(x, 4, x, 10, p.INK, 1.1, 0.55, cap="round")
    return f


def anchor():
    """Anchor marker: a green beacon above the anchor key."""
    f = Frame(30, 30, "an")
    bounds_anchor(f)
    f.circle(15, 15, 15, fill=f.radial(15, 15, 15, 15, [(0, p.ANCHOR, 0.6), (0.55, p.ANCHOR, 0.22),
                                                       (1, p.ANCHOR, 0)]))
    f.circle(15, 15, 9.5, fill=p.NAVY_DEEP)
    f.circle(15, 15, 8, fill=f.vertical(7, 23, [(0, "#9dffb2"), (0.5, p.ANCHOR), (1, "#12b53c")]))
    f.circle(15, 15, 7.5, stroke=p.WHITE, width=1, stroke_opacity=0.35)
    f.circle(15, 15, 3, fill=p.NAVY_DEEP)
    f.circle(15, 14.2, 1.2, fill=p.WHITE, opacity=0.9)
    return f


# --- wheels ------------------------------------------------------------------

WHEEL_W, WHEEL_H = 16, 60
RADIUS = 27.5          # radius of the drawn cylinder
SWEEP = 52.0           # degrees the mark travels either side of the middle
RIDGE_PITCH = 11.0     # degrees between ridges


def _y(theta):
    return WHEEL_H / 2 - RADIUS * math.sin(math.radians(theta))


def _bar(y, thickness):
    """Path data of a horizontal ridge across the wheel, centred on y."""
    top = y - thickness / 2
    return f"M2 {fmt(top)}H14V{fmt(top + thickness)}H2Z"


def wheel_frame(prefix, angle, mark_colour, centred=None):
    """One wheel position: the cylinder turned so its mark sits at angle."""
    f = Frame(WHEEL_W, WHEEL_H, prefix)
    body = rounded(0, 0, WHEEL_W, WHEEL_H, 3)
    shade = [(i / 8, p.WHITE, 0.02 + 0.16 * math.cos((i / 8 - 0.5) * math.pi) ** 2) for i in range(9)]
    f.path(body, fill="#0a0a14")
    f.path(body, fill=f.vertical(0, WHEEL_H, shade))
    # Ridges turn with the wheel; those near the rim are foreshortened.
    first = math.ceil((-84 - angle) / RIDGE_PITCH)
    last = math.floor((84 - angle) / RIDGE_PITCH)
    grooves, crests = [], []
    for k in range(first, last + 1):
        theta = angle + k * RIDGE_PITCH
        c = math.cos(math.radians(theta))
        y = _y(theta)
        grooves.append(_bar(y + 0.6, 0.5 + 0.9 * c))
        crests.append(_bar(y - 0.3, 0.3 + 0.6 * c))
    f.path("".join(grooves), fill=p.BLACK, opacity=0.5)
    f.path("".join(crests), fill=p.WHITE, opacity=0.2)
    # The position mark
    c = math.cos(math.radians(angle))
    y = _y(angle)
    half = 1.4 + 1.4 * c
    f.rect(0.5, y - half - 2.5, WHEEL_W - 1, 2 * half + 5, 2.5,
           fill=f.radial(8, y, 9, half + 4, [(0, mark_colour, 0.45), (1, mark_colour, 0)]))
    f.rect(1.5, y - half, WHEEL_W - 3, 2 * half, min(half, 1.5), fill=mark_colour)
    f.line(2.5, y - half + 0.5, WHEEL_W - 2.5, y - half + 0.5, p.WHITE, 1, 0.6 * c)
    if centred is not None:
        # Detent notches at the middle of both rails; lit when the wheel rests there.
        colour, alpha = (p.LIME, 1.0) if centred else (p.WHITE, 0.35)
        f.path("M0 27.5L2.5 30L0 32.5Z", fill=colour, opacity=alpha)
        f.path("M16 27.5L13.5 30L16 32.5Z", fill=colour, opacity=alpha)
    # Rim: top and bottom fall away into the housing, crisp outline.
    f.rect(0, 0, WHEEL_W, 9, fill=f.vertical(0, 9, [(0, p.BLACK, 0.7), (1, p.BLACK, 0)]))
    f.rect(0, WHEEL_H - 9, WHEEL_W, 9, fill=f.vertical(WHEEL_H - 9, WHEEL_H, [(0, p.BLACK, 0), (1, p.BLACK, 0.7)]))
    f.path(rounded(0.5, 0.5, WHEEL_W - 1, WHEEL_H - 1, 2.5), stroke=p.BLACK, width=1, stroke_opacity=0.8)
    return f


def modwheel():
    return [wheel_frame(f"mw{k}", (k / 127 - 0.5) * 2 * SWEEP, p.LIME) for k in range(128)]


def pitchwheel():
    """Frame 64 is the rest position (the value 0.5 lands on it)."""
    frames = []
    for k in range(128):
        v = (k - 64) / 64 if k <= 64 else (k - 64) / 63
        frames.append(wheel_frame(f"pw{k}", v * SWEEP, p.LIME if k == 64 else "#dfe6ff", centred=(k == 64)))
    return frames
