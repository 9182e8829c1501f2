"""Labels as outlined paths, so the artwork never needs a font at run time.

Glyphs come from the same font files the plug-in embeds; HarfBuzz's
hb-shape (Debian libharfbuzz-bin) supplies the advances with kerning,
fontTools the outlines.
"""

import functools
import json
import os
import subprocess

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

FONTS_DIR = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "fonts")

# (family, weight) -> font file and the variation it is drawn at
FACES = {
    ("DM Sans", 700): ("DMSans-Bold.ttf", {}),
    ("DM Sans", 400): ("DMSans-VariableFont_opsz,wght.ttf", {"wght": 400, "opsz": 9}),
    ("Roboto", 700): ("Roboto-VariableFont_wdth,wght.ttf", {"wght": 700, "wdth": 100}),
    ("Roboto", 500): ("Roboto-VariableFont_wdth,wght.ttf", {"wght": 500, "wdth": 100}),
}


class MissingFonts(Exception):
    pass


@functools.lru_cache(maxsize=None)
def face(family, weight):
    file_name, location = FACES[(family, weight)]
    path = os.path.normpath(os.path.join(FONTS_DIR, file_name))
    if not os.path.exists(path):
        raise MissingFonts(f"{path} is missing: run tools/fetch-fonts.sh first")
    font = TTFont(path)
    glyphs = font.getGlyphSet(location=location) if location else font.getGlyphSet()
    return path, location, font, glyphs


@functools.lru_cache(maxsize=None)
def shape(family, weight, text):
    """[(glyph name, advance, x offset, y offset)] in font units."""
    path, location, font, _ = face(family, weight)
    command = ["hb-shape", "--output-format=json", "--no-glyph-names", path, text]
    if location:
        command.insert(1, "--variations=" + ",".join(f"{k}={v}" for k, v in location.items()))
    out = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    if any(g["g"] == 0 for g in out):
        raise ValueError(f"{family} {weight} has no glyph for a character of {text!r}")
    order = font.getGlyphOrder()
    return [(order[g["g"]], g["ax"], g["dx"], g["dy"]) for g in out]


def metrics(family, weight):
    _, _, font, _ = face(family, weight)
    return font["head"].unitsPerEm, font["OS/2"].sCapHeight


def measure(text, family, weight, size, spacing=0.0):
    """Width of the set text in units; spacing is in percent of the size."""
    upem, _ = metrics(family, weight)
    run = shape(family, weight, text)
    advance = sum(g[1] for g in run) * size / upem
    return advance + spacing / 100.0 * size * (len(run) - 1)


def ink_bounds(text, family, weight, size, spacing=0.0):
    """(left, top, right, bottom) of the inked outline, relative to the pen start on the baseline."""
    from fontTools.pens.boundsPen import BoundsPen
    upem, _ = metrics(family, weight)
    _, _, _, glyphs = face(family, weight)
    scale = size / upem
    box, pen_x = None, 0.0
    for name, advance, dx, dy in shape(family, weight, text):
        bp = BoundsPen(glyphs)
        glyphs[name].draw(bp)
        if bp.bounds:
            x0, y0, x1, y1 = bp.bounds
            glyph = (pen_x + (dx + x0) * scale, -(dy + y1) * scale, pen_x + (dx + x1) * scale, -(dy + y0) * scale)
            box = glyph if box is None else (min(box[0], glyph[0]), min(box[1], glyph[1]),
                                             max(box[2], glyph[2]), max(box[3], glyph[3]))
        pen_x += advance * scale + spacing / 100.0 * size
    return box or (0.0, 0.0, 0.0, 0.0)


def outline(text, family, weight, size, x, baseline, spacing=0.0):
    """SVG path data of the text with its pen starting at (x, baseline)."""
    upem, _ = metrics(family, weight)
    _, _, _, glyphs = face(family, weight)
    scale = size / upem
    parts = []
    pen_x = x
    for name, advance, dx, dy in shape(family, weight, text):
        svg_pen = SVGPathPen(glyphs, ntos=lambda v: _fmt(v))
        glyphs[name].draw(TransformPen(svg_pen, (scale, 0, 0, -scale, pen_x + dx * scale, baseline - dy * scale)))
        d = svg_pen.getCommands()
        if d:
            parts.append(d)
        pen_x += advance * scale + spacing / 100.0 * size
    return "".join(parts)


def _fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def place(text, family, weight, size, box, align="LEFT", spacing=0.0):
    """Path data of a label set in a layout text box.

    The cap height is centred on the box's middle line; "LEFT" starts at the
    box's left edge, "CENTER" centres the advance width in the box, "INK"
    centres the drawn outline itself both ways (for symbols).
    """
    bx, by, bw, bh = box
    upem, cap = metrics(family, weight)
    baseline = by + bh / 2.0 + cap * size / upem / 2.0
    if align == "CENTER":
        x = bx + (bw - measure(text, family, weight, size, spacing)) / 2.0
    elif align == "RIGHT":
        x = bx + bw - measure(text, family, weight, size, spacing)
    elif align == "INK":
        left, top, right, bottom = ink_bounds(text, family, weight, size, spacing)
        x = bx + (bw - (right - left)) / 2.0 - left
        baseline = by + (bh - (bottom - top)) / 2.0 - top
    else:
        x = bx
    return outline(text, family, weight, size, x, baseline, spacing)
