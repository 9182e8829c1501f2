"""Artwork of the panels, toggles and buttons.

Six-frame controls are drawn in the order off, on, off pressed, on pressed,
off hovered, on hovered; three-frame buttons as normal, pressed, hovered.
Dark controls are navy glass with lime labels; a control that is on turns
into lit lime with ink labels, so its state reads from across the room.
"""

import math

import palette as p
from layout import TEXT_STYLES, rect_of
from svgkit import Frame, fmt, rounded

# (on, pressed, hovered) for each frame of a six-frame toggle
SIX_STATES = [(False, False, False), (True, False, False), (False, True, False),
              (True, True, False), (False, False, True), (True, False, True)]
# (pressed, hovered) for each frame of a three-frame button
THREE_STATES = [(False, False), (True, False), (False, True)]


def frames6(name, width, height, draw):
    frames = []
    for k, (on, pressed, hovered) in enumerate(SIX_STATES):
        f = Frame(width, height, f"{name}{k}")
        draw(f, on, pressed, hovered)
        frames.append(f)
    return frames


# --- shared surfaces -------------------------------------------------------

def glass_panel(f, on, pressed, hovered, radius=14.0):
    """Dark glass over the blurred backdrop, lime-edged; lit when on."""
    w, h = f.width, f.height
    body = rounded(0, 0, w, h, radius)
    f.path(body, fill=p.GLASS, opacity=0.74 if pressed else 0.62)
    sheen = 0.13 if hovered else 0.075
    f.path(body, fill=f.vertical(0, h, [(0, p.WHITE, sheen), (0.38, p.WHITE, 0.018), (1, p.WHITE, 0.0)]))
    if on:
        glow = 0.15 if pressed else (0.24 if hovered else 0.2)
        f.path(body, fill=f.radial(w / 2, 0, w * 0.75, h * 0.62, [(0, p.LIME, glow), (0.6, p.LIME, glow * 0.25),
                                                                   (1, p.LIME, 0)]))
    if pressed:
        f.path(body, fill=f.vertical(0, 14, [(0, p.BLACK, 0.45), (1, p.BLACK, 0)]))
    edge = (0.95 if hovered else 0.78) if on else (0.58 if hovered else 0.26)
    f.path(rounded(0.5, 0.5, w - 1, h - 1, radius - 0.5),
           stroke=f.vertical(0, h, [(0, p.LIME, edge), (0.5, p.LIME, edge * 0.45), (1, p.LIME, edge * 0.2)]))
    if not pressed:
        f.line(radius, 1.5, w - radius, 1.5, p.WHITE, 1, 0.2 if hovered else 0.14)


def chip(f, on, pressed, hovered, radius, x=0.0, y=0.0, w=None, h=None):
    """A small button surface; returns (content colour, content opacity, y shift)."""
    w = f.width if w is None else w
    h = f.height if h is None else h
    shape = rounded(x, y, w, h, radius)
    inner = rounded(x + 0.5, y + 0.5, w - 1, h - 1, radius - 0.5)
    if on:
        if pressed:
            stops = [(0, p.LIME_DEEP), (1, "#e3f5b3")]
        elif hovered:
            stops = [(0, p.WHITE), (0.5, p.LIME_HOT), (1, p.LIME)]
        else:
            stops = [(0, p.LIME_HOT), (0.55, p.LIME), (1, p.LIME_DEEP)]
        f.path(shape, fill=f.vertical(y, y + h, stops))
        if pressed:
            f.path(shape, fill=f.vertical(y, y + 6, [(0, p.BLACK, 0.22), (1, p.BLACK, 0)]))
        else:
            f.line(x + radius, y + 1.5, x + w - radius, y + 1.5, p.WHITE, 1, 0.85)
        f.path(inner, stroke="#b4cc6c" if not hovered else p.WHITE, stroke_opacity=0.9 if not hovered else 1)
        return p.INK, 1.0, 0.5 if pressed else 0.0
    if pressed:
        stops = [(0, "#0c0c18"), (1, "#171730")]
    elif hovered:
        stops = [(0, "#34345a"), (1, "#242442")]
    else:
        stops = [(0, "#27274a"), (1, "#1a1a33")]
    f.path(shape, fill=f.vertical(y, y + h, stops))
    if pressed:
        f.path(shape, fill=f.vertical(y, y + 6, [(0, p.BLACK, 0.5), (1, p.BLACK, 0)]))
    else:
        f.line(x + radius, y + 1.5, x + w - radius, y + 1.5, p.WHITE, 1, 0.2 if hovered else 0.12)
    f.path(inner, stroke=p.LIME, stroke_opacity=0.55 if hovered else (0.14 if pressed else 0.22))
    # Dimmed by colour, not opacity, so overlapping strokes of a symbol stay even.
    return (p.LIME if hovered else "#d6e2b9"), 1.0, 0.5 if pressed else 0.0


def tray(f, x, y, w, h, r):
    """A recess that a row of controls sits in."""
    shape = rounded(x, y, w, h, r)
    f.path(shape, fill=p.WELL, opacity=0.5)
    f.path(shape, fill=f.vertical(y, y + 7, [(0, p.BLACK, 0.35), (1, p.BLACK, 0)]))
    f.path(rounded(x + 0.5, y + 0.5, w - 1, h - 1, r - 0.5),
           stroke=f.vertical(y, y + h, [(0, p.BLACK, 0.5), (1, p.LIME, 0.12)]))


def switch(f, x, y, w, h, on, pressed, hovered):
    """The pill on/off switch of the big toggles."""
    r = h / 2
    track = rounded(x, y, w, h, r)
    knob_r = r - 2.5
    if on:
        f.path(rounded(x - 3, y - 3, w + 6, h + 6, r + 3), fill=p.LIME, opacity=0.1 if pressed else 0.18)
        f.path(track, fill=f.vertical(y, y + h, [(0, p.LIME_HOT), (1, p.LIME_DEEP if not hovered else p.LIME)]))
        f.path(rounded(x + 0.5, y + 0.5, w - 1, h - 1, r - 0.5), stroke="#b4cc6c")
        cx = x + w - r - (1.2 if pressed else 0)
        f.circle(cx, y + r + 0.6, knob_r + 0.6, fill=p.BLACK, opacity=0.25)
        f.circle(cx, y + r, knob_r, fill=f.vertical(y, y + h, [(0, "#4a4a4a"), (1, p.INK)]))
        f.circle(cx, y + r, knob_r - 0.5, stroke=p.WHITE, width=1, stroke_opacity=0.12)
    else:
        f.path(track, fill=p.WELL, opacity=0.9)
        f.path(track, fill=f.vertical(y, y + h * 0.6, [(0, p.BLACK, 0.5), (1, p.BLACK, 0)]))
        f.path(rounded(x + 0.5, y + 0.5, w - 1, h - 1, r - 0.5), stroke=p.LIME,
               stroke_opacity=0.5 if hovered else 0.24)
        cx = x + r + (1.2 if pressed else 0)
        f.circle(cx, y + r, knob_r, fill=f.vertical(y, y + h, [(0, "#5a5a7e" if hovered else "#4c4c6c"),
                                                              (1, "#2c2c46")]))
        f.circle(cx, y + r, knob_r - 0.5, stroke=p.WHITE, width=1, stroke_opacity=0.16)


def led(f, cx, cy, on, r=3.2):
    if on:
        f.circle(cx, cy, r * 2.6, fill=f.radial(cx, cy, r * 2.6, r * 2.6, [(0, p.LIME, 0.55), (1, p.LIME, 0)]))
        f.circle(cx, cy, r, fill=p.LIME)
        f.circle(cx, cy - r * 0.3, r * 0.45, fill=p.WHITE, opacity=0.9)
    else:
        f.circle(cx, cy, r, fill=p.WELL)
        f.circle(cx, cy, r - 0.5, stroke=p.LIME, stroke_opacity=0.25)


def caption(f, text, x, y, align="LEFT", opacity=0.5, size=7.5, w=0.0, colour=p.LIME):
    """Small uppercase caption with its cap height centred on y."""
    f.label(text, "Roboto", 700, size, (x, y - 4, w, 8), colour, opacity, align, 8)


# --- the three panels ------------------------------------------------------

def synth_lead_mode():
    def draw(f, on, pressed, hovered):
        glass_panel(f, on, pressed, hovered)
        dy = 0.5 if pressed else 0.0
        f.text("Synth Lead Mode", TEXT_STYLES["synth_lead_mode"], p.LIME, 1.0 if (on or hovered) else 0.9, dy=dy)
        f.line(20, 48.5, 186, 48.5, p.LIME, 1, 0.12)
        # Gate diagram: two overlapping keys and the walked note they produce.
        caption(f, "KEYS", 20, 66, opacity=0.45)
        caption(f, "OUT", 20, 90, opacity=0.45)
        t0, t1, t2, t3 = 56, 96, 148, 184  # key A down, key B down, key B up, key A up
        key_alpha = 0.34 if hovered else 0.26
        f.rect(t0, 59, t3 - t0, 5, 2.5, fill=p.WHITE, opacity=key_alpha)
        f.rect(t1, 68, t2 - t1, 5, 2.5, fill=p.WHITE, opacity=key_alpha)
        for t in (t2, t3):
            f.line(t + 0.5, 56, t + 0.5, 98, p.WHITE, 1, 0.12)
        if on:
            f.rect(t0 - 2, 83, t3 - t0 + 4, 13, 6.5, fill=p.LIME, opacity=0.16)
            f.rect(t0, 85, t1 - t0 - 1.5, 9, 3, fill=p.LIME)
            f.rect(t1 + 0.5, 85, t3 - t1 - 0.5, 9, 3, fill=p.LIME)
        else:
            f.rect(t0, 85, t1 - t0 - 1.5, 9, 3, fill=p.LIME, opacity=0.6)
            f.rect(t1 + 0.5, 85, t2 - t1 - 0.5, 9, 3, fill=p.LIME, opacity=0.6)
            f.path(rounded(t2 + 2.5, 85.5, t3 - t2 - 3, 8, 3), stroke=p.LIME, stroke_opacity=0.22,
                   stroke_dasharray="2 2")
        f.line(20, 110.5, 186, 110.5, p.LIME, 1, 0.08)
        switch(f, 20, 122 + dy, 36, 18, on, pressed, hovered)
        status = "HOLDS TILL ALL KEYS UP" if on else "ENDS WITH ITS OWN KEY"
        caption(f, status, 66, 131 + dy, opacity=1.0 if on else 0.55, size=8)
    return frames6("slm", 206, 154, draw)


def auto_walk():
    speeds_left = 280.857177734375 - 265  # speed row and unit row in panel coordinates
    units_left = 290.857177734375 - 265

    def draw(f, on, pressed, hovered):
        glass_panel(f, on, pressed, hovered)
        dy = 0.5 if pressed else 0.0
        f.text("Auto Walk", TEXT_STYLES["auto_walk"], p.LIME, 1.0 if (on or hovered) else 0.9, dy=dy)
        switch(f, 197, 17 + dy, 36, 18, on, pressed, hovered)
        # A bar of sixteen steps: the grid the walk keeps stepping on.
        step_w, gap = 10.5, 3.0
        for i in range(16):
            x = 20 + i * (step_w + gap)
            accent = i % 4 == 0
            if on:
                if accent:
                    f.rect(x - 1.5, 50.5, step_w + 3, 13, 3.5, fill=p.LIME, opacity=0.2)
                f.rect(x, 52, step_w, 10, 2.5, fill=p.LIME, opacity=1.0 if accent else 0.5)
            else:
                f.rect(x, 52, step_w, 10, 2.5, fill=p.WHITE, opacity=0.1 if accent else 0.055)
                f.rect(x + 0.5, 52.5, step_w - 1, 9, 2, stroke=p.LIME, stroke_opacity=0.18 if accent else 0.1)
        caption(f, "RATE", 20, 80, opacity=0.5)
        caption(f, "SYNCED TO HOST TEMPO", 233, 80, align="RIGHT", opacity=0.4)
        tray(f, speeds_left - 3, 89, 6 * 34 + 5 * 3 + 6, 29, 8.5)
        tray(f, units_left - 3, 124, 3 * 64 + 2 * 4 + 6, 61, 11)
    return frames6("aw", 253, 195, draw)


def transpose():
    f = Frame(223, 133, "tr0")
    glass_panel(f, False, False, False)
    f.text("Transpose", TEXT_STYLES["transpose"], p.LIME, 0.95)
    tray(f, 112, 12, 89, 31, 9.5)
    # Semitone ruler: the range the control covers, octaves marked.
    left, right, y = 24.0, 199.0, 80.0
    caption(f, "SEMITONES", 20, 58, opacity=0.5)
    caption(f, "2 OCTAVES EACH WAY", 203, 58, align="RIGHT", opacity=0.4)
    f.line(left, y + 0.5, right, y + 0.5, p.LIME, 1, 0.18)
    step = (right - left) / 48
    for i in range(49):
        x = round(left + i * step * 2) / 2 + 0.25
        semis = i - 24
        if semis == 0:
            f.line(x, y - 9, x, y + 1, p.LIME, 1.5, 1.0)
            f.path(f"M{fmt(x - 3.5)} {fmt(y - 13)}H{fmt(x + 3.5)}L{fmt(x)} {fmt(y - 9)}Z", fill=p.LIME)
        elif semis % 12 == 0:
            f.line(x, y - 7, x, y + 1, p.LIME, 1, 0.7)
        else:
            f.line(x, y - 3, x, y + 1, p.LIME, 1, 0.28)
    for semis in (-24, -12, 0, 12, 24):
        x = left + (semis + 24) * step
        text = "0" if semis == 0 else (f"+{semis}" if semis > 0 else f"\u2212{-semis}")
        f.label(text, "Roboto", 700, 8, (x - 12, 88, 24, 8), p.LIME, 1.0 if semis == 0 else 0.55, "CENTER")
    f.line(20, 103.5, 203, 103.5, p.LIME, 1, 0.08)
    caption(f, "DRAG THE VALUE  \u00b7  DOUBLE-CLICK RESETS", 20, 114, align="CENTER", opacity=0.4, size=7,
            w=183)
    caption(f, "RIGHT-CLICK TO LEARN A MIDI CONTROLLER", 20, 124, align="CENTER", opacity=0.4, size=7, w=183)
    return [f]


# --- buttons ---------------------------------------------------------------

def test_tone():
    def draw(f, on, pressed, hovered):
        colour, alpha, dy = chip(f, on, pressed, hovered, 17.0)
        # Sine icon
        d = []
        for i in range(25):
            t = i / 24.0
            x, y = 15 + t * 18, 17 + dy - 5 * math.sin(t * 2 * math.pi)
            d.append(("M" if i == 0 else "L") + f"{fmt(x)} {fmt(y)}")
        f.path("".join(d), stroke=colour, width=1.7, stroke_opacity=alpha, stroke_linecap="round",
               stroke_linejoin="round")
        f.text("Test Tone", TEXT_STYLES["test_tone"], colour, alpha, dy=dy)
        if on:
            f.circle(121, 17 + dy, 3.6, fill=p.INK)
            f.circle(121, 17 + dy, 1.5, fill=p.LIME_HOT)
        else:
            led(f, 121, 17 + dy, False, 3.4)
    return frames6("tt", 140, 34, draw)


def mw_to_vel():
    def draw(f, on, pressed, hovered):
        colour, alpha, dy = chip(f, on, pressed, hovered, 7.0)
        # A small mod wheel, an arrow, then the label: wheel drives velocity.
        f.path(rounded(9, 6 + dy, 7, 15, 2), stroke=colour, width=1.2, stroke_opacity=alpha)
        for yy in (10, 13.5, 17):
            f.line(10.5, yy + dy, 14.5, yy + dy, colour, 1, alpha * 0.7)
        f.line(21, 13.5 + dy, 33, 13.5 + dy, colour, 1.4, alpha)
        f.path(f"M{fmt(30)} {fmt(10 + dy)}L{fmt(34.5)} {fmt(13.5 + dy)}L{fmt(30)} {fmt(17 + dy)}",
               stroke=colour, width=1.4, stroke_opacity=alpha, stroke_linecap="round", stroke_linejoin="round")
        f.text("VEL", TEXT_STYLES["mw_to_vel"], colour, alpha, dy=dy)
    return frames6("mv", 64, 27, draw)


def speed_button(name, label):
    def draw(f, on, pressed, hovered):
        colour, alpha, dy = chip(f, on, pressed, hovered, 6.0)
        f.text(label, TEXT_STYLES["speed"], colour, alpha, dy=dy)
    return frames6(name.replace("speed_", "sp"), 34, 23, draw)


def _note(f, x, y, colour, alpha, stem=15.0, flag=False):
    """A note head at (x, y) with its stem going up from the head's right side."""
    f.path(_ellipse_path(x, y, 3.9, 2.75, -22), fill=colour, opacity=alpha)
    sx = x + 3.3
    f.line(sx, y - 0.8, sx, y - stem, colour, 1.3, alpha)
    if flag:
        f.path(f"M{fmt(sx - 0.6)} {fmt(y - stem)}C{fmt(sx + 1)} {fmt(y - stem + 4)} {fmt(sx + 5.5)} "
               f"{fmt(y - stem + 5)} {fmt(sx + 3.5)} {fmt(y - stem + 10)}C{fmt(sx + 4.5)} {fmt(y - stem + 6)} "
               f"{fmt(sx + 1)} {fmt(y - stem + 5)} {fmt(sx - 0.6)} {fmt(y - stem + 3.4)}Z", fill=colour, opacity=alpha)
    return sx, y - stem


def _ellipse_path(cx, cy, rx, ry, degrees):
    a = math.radians(degrees)
    pts = []
    for i in range(16):
        t = i / 16 * 2 * math.pi
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    return "M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + "Z"


def unit_button(name, label):
    def draw(f, on, pressed, hovered):
        colour, alpha, dy = chip(f, on, pressed, hovered, 9.0)
        base = 28 + dy
        if name == "straight":  # two beamed eighths
            a = _note(f, 25, base, colour, alpha)
            b = _note(f, 37, base, colour, alpha)
            f.path(f"M{fmt(a[0] - 0.65)} {fmt(a[1])}L{fmt(b[0] + 0.65)} {fmt(b[1])}"
                   f"L{fmt(b[0] + 0.65)} {fmt(b[1] + 3)}L{fmt(a[0] - 0.65)} {fmt(a[1] + 3)}Z", fill=colour, opacity=alpha)
        elif name == "dotted":  # dotted eighth
            _note(f, 28, base, colour, alpha, flag=True)
            f.circle(39.5, base - 0.5, 1.7, fill=colour, opacity=alpha)
        else:  # three beamed eighths under a 3
            xs = [21, 30.5, 40]
            tops = [_note(f, x, base, colour, alpha, stem=13) for x in xs]
            f.path(f"M{fmt(tops[0][0] - 0.65)} {fmt(tops[0][1])}L{fmt(tops[2][0] + 0.65)} {fmt(tops[2][1])}"
                   f"L{fmt(tops[2][0] + 0.65)} {fmt(tops[2][1] + 3)}L{fmt(tops[0][0] - 0.65)} "
                   f"{fmt(tops[0][1] + 3)}Z", fill=colour, opacity=alpha)
            f.label("3", "Roboto", 700, 7.5, (tops[1][0] - 6, 4 + dy, 12, 6), colour, alpha, "INK")
        f.text(label, TEXT_STYLES[name], colour, alpha, dy=dy)
    return frames6(name[:2] + "u", 64, 55, draw)


def step_button(name, symbol):
    """The lime - and + ends of the transpose value, rounded on the outside."""
    left = name == "transpose_dec"
    frames = []
    for k, (pressed, hovered) in enumerate(THREE_STATES):
        f = Frame(19, 23, f"{'td' if left else 'ti'}{k}")
        r = 6.0
        corners = (r, 0, 0, r) if left else (0, r, r, 0)
        shape = rounded(0, 0, 19, 23, *corners)
        if pressed:
            stops = [(0, p.LIME_DEEP), (1, "#e3f5b3")]
        elif hovered:
            stops = [(0, p.WHITE), (1, p.LIME_HOT)]
        else:
            stops = [(0, p.LIME_HOT), (0.6, p.LIME), (1, "#e2f2b4")]
        f.path(shape, fill=f.vertical(0, 23, stops))
        if pressed:
            f.path(shape, fill=f.vertical(0, 6, [(0, p.BLACK, 0.25), (1, p.BLACK, 0)]))
        else:
            f.line(r if left else 0, 0.5, 19 if left else 19 - r, 0.5, p.WHITE, 1, 0.9)
        dy = 0.5 if pressed else 0.0
        _, size, family, weight, _, _, (bx, by, bw, bh) = TEXT_STYLES["transpose_step"]
        f.label(symbol, family, weight, size, (bx, by + dy, bw, bh), p.INK, 1.0, "INK")
        frames.append(f)
    return frames


def walk_indicator(name):
    """Direction marker shown beside the anchor key; the editor flashes it."""
    down = name == "walk_down"
    x, y, w, h = rect_of(name)
    f = Frame(w, h, "wd" if down else "wu")
    f.rect(0, 0, w, h, 2.5, fill=p.NAVY_DEEP, opacity=0.85)
    f.rect(0.5, 0.5, w - 1, h - 1, 2, stroke=p.LIME, stroke_opacity=0.32)
    f.text("WALK DOWN" if down else "WALK UP", TEXT_STYLES[name], p.LIME)
    cx = 12.5 if down else 9.5
    for i, off in enumerate((-2.5, 2.5)):
        tip = cx + off + (-2.5 if down else 2.5)
        back = cx + off + (2.5 if down else -2.5)
        f.path(f"M{fmt(back)} 5.5L{fmt(tip)} 9.5L{fmt(back)} 13.5", stroke=p.LIME, width=1.5,
               stroke_opacity=1.0 if i == (0 if down else 1) else 0.5, stroke_linecap="round",
               stroke_linejoin="round")
    return f


def scale_button():
    """The button of the scale menu: a caption, room for the scale's name (the editor
    writes it as the element's text) and a chevron saying that a menu opens."""
    x, y, w, h = rect_of("scale")
    frames = []
    for k, (pressed, hovered) in enumerate(THREE_STATES):
        f = Frame(w, h, f"sc{k}")
        colour, alpha, dy = chip(f, False, pressed, hovered, 9.0)
        caption(f, "SCALE", 14, h / 2 + dy, opacity=0.7 if hovered else 0.5)
        f.line(45.5, 8 + dy, 45.5, h - 8 + dy, p.LIME, 1, 0.16)
        cx, cy = w - 17, h / 2 + dy
        f.path(f"M{fmt(cx - 4)} {fmt(cy - 1.6)}L{fmt(cx)} {fmt(cy + 2.1)}L{fmt(cx + 4)} {fmt(cy - 1.6)}", stroke=colour,
               width=1.5, stroke_opacity=alpha, stroke_linecap="round", stroke_linejoin="round")
        frames.append(f)
    return frames
