"""The editor's backdrop ("background.png", 1600 x 828, twice the layout).

Drawn as SVG in layout units and rasterised with rsvg-convert (Debian
librsvg2-bin). It holds the title, the beds the glass panels float over
(soft colour fields and a dot grid, which the panels' backdrop blur turns
into frosted glass), the keyboard deck with its key bed, range track and
felt strip, and the two wheel wells.
"""

import glyphs
import palette as p
import raster
from layout import OCTAVE_WIDTH, TEXT_STYLES, rect_of
from svgkit import Frame, fmt, rounded

SCALE = 2


def _glow(f, rect, colour, alpha, spread=1.0):
    x, y, w, h = rect
    f.rect(x - 40, y - 40, w + 80, h + 80,
           fill=f.radial(x + w / 2, y + h * 0.3, (w / 2 + 40) * spread, (h / 2 + 40) * spread,
                         [(0, colour, alpha), (1, colour, 0)]))


def drawing():
    f = Frame(800, 414, "bg")
    # Ground: deep navy, a touch lighter at the top.
    f.rect(0, 0, 800, 414, fill=f.vertical(0, 414, [(0, "#20203a"), (0.45, p.NAVY), (1, "#131322")]))
    # Colour fields that the glass panels frost over.
    f.rect(0, 0, 800, 414, fill=f.radial(140, 160, 300, 200, [(0, "#4a3f9a", 0.22), (1, "#4a3f9a", 0)]))
    f.rect(0, 0, 800, 414, fill=f.radial(400, 40, 260, 90, [(0, p.LIME, 0.05), (1, p.LIME, 0)]))
    f.rect(0, 0, 800, 414, fill=f.radial(600, 110, 340, 210, [(0, "#5656c8", 0.26), (1, "#5656c8", 0)]))
    f.rect(0, 0, 800, 414, fill=f.radial(400, 250, 300, 120, [(0, "#2f6fa0", 0.14), (1, "#2f6fa0", 0)]))
    # Dot grid over the control area
    f.defs.append('<pattern id="bg-dots" patternUnits="userSpaceOnUse" width="10" height="10">'
                  '<circle cx="5" cy="5" r="0.75" fill="#ffffff" fill-opacity="0.07"/></pattern>')
    f.rect(0, 64, 800, 196, fill="url(#bg-dots)")
    f.rect(0, 64, 800, 196, fill=f.vertical(64, 260, [(0, p.NAVY, 0), (0.8, p.NAVY, 0), (1, p.NAVY, 0.9)]))
    # Header band and its crisp edge
    f.rect(0, 0, 800, 62, fill=p.BLACK, opacity=0.2)
    f.line(0, 62.5, 800, 62.5, p.LIME, 1, 0.08)
    f.line(0, 63.5, 800, 63.5, p.WHITE, 1, 0.03)
    # Title with a soft lime bloom
    colour, size, family, weight, align, spacing, box = TEXT_STYLES["background"]
    title = glyphs.place("VELLORAN", family, weight, size, box, align, spacing)
    f.defs.append('<filter id="bg-bloom" x="-20%" y="-60%" width="140%" height="220%">'
                  '<feGaussianBlur stdDeviation="7"/></filter>')
    f.body.append(f'<path d="{title}" fill="{p.LIME}" fill-opacity="0.35" filter="url(#bg-bloom)"/>')
    f.path(title, fill=colour)
    f.label("MIDI SCALE WALKER", "Roboto", 700, 8, (600, 32, 169, 8), p.LIME, 0.38, "RIGHT", 22)
    # Light pooling behind each glass panel
    for name in ("synth_lead_mode", "auto_walk", "transpose"):
        _glow(f, rect_of(name), p.LIME, 0.05)
    deck(f)
    return f


def deck(f):
    """The keyboard deck: key bed, range track, felt strip, wheel wells."""
    f.defs.append('<filter id="bg-soft" x="-10%" y="-30%" width="120%" height="160%">'
                  '<feGaussianBlur stdDeviation="8"/></filter>')
    shape = rounded(6, 266, 788, 142, 14)
    f.body.append(f'<path d="{rounded(6, 272, 788, 142, 14)}" fill="#000000" fill-opacity="0.55" '
                  f'filter="url(#bg-soft)"/>')
    f.path(shape, fill=f.vertical(266, 408, [(0, "#17172a"), (1, "#0e0e1a")]))
    f.path(rounded(6.5, 266.5, 787, 141, 13.5),
           stroke=f.vertical(266, 408, [(0, p.WHITE, 0.12), (0.3, p.WHITE, 0.03), (1, p.LIME, 0.06)]))
    kx, ky, kw, kh = rect_of("keyboard")
    right = kx + OCTAVE_WIDTH * 6
    # Key bed
    bed = rounded(kx - 5, 280, right - kx + 10, 102, 6)
    f.path(bed, fill=p.WELL)
    f.path(bed, fill=f.vertical(280, 292, [(0, p.BLACK, 0.6), (1, p.BLACK, 0)]))
    f.path(rounded(kx - 4.5, 280.5, right - kx + 9, 101, 5.5),
           stroke=f.vertical(280, 382, [(0, p.BLACK, 0.6), (1, p.WHITE, 0.08)]))
    # Range track: where the handles ride, with a tick at every C.
    f.line(kx, 291.5, right, 291.5, p.WHITE, 1, 0.08)
    for octave in range(7):
        x = round((kx + OCTAVE_WIDTH * octave) * 2) / 2 + 0.25
        f.line(x, 287, x, 296, p.LIME, 1, 0.3)
    # Felt strip behind the keys, with a lime hairline of light on its edge.
    f.rect(kx - 3, 299, right - kx + 6, 9, fill=f.vertical(299, 308, [(0, "#2a2238"), (1, "#1a1524")]))
    f.line(kx - 3, 299.5, right + 3, 299.5, p.LIME, 1, 0.3)
    # Wheel housing: one recess with a slot for each wheel, names below.
    px, py, pw, ph = rect_of("pitchwheel")
    mx = rect_of("modwheel")[0]
    housing = rounded(px - 5, py - 6, mx + pw - px + 10, ph + 12, 7)
    f.path(housing, fill="#0d0d18")
    f.path(rounded(px - 4.5, py - 5.5, mx + pw - px + 9, ph + 11, 6.5),
           stroke=f.vertical(py - 6, py + ph + 6, [(0, p.BLACK, 0.7), (1, p.WHITE, 0.1)]))
    for name, label in (("pitchwheel", "PITCH"), ("modwheel", "MOD")):
        x, y, w, h = rect_of(name)
        slot = rounded(x - 2, y - 3, w + 4, h + 6, 4)
        f.path(slot, fill=p.WELL)
        f.path(slot, fill=f.vertical(y - 3, y + 6, [(0, p.BLACK, 0.8), (1, p.BLACK, 0)]))
        f.path(rounded(x - 1.5, y - 2.5, w + 3, h + 5, 3.5),
               stroke=f.vertical(y - 3, y + h + 3, [(0, p.BLACK, 0.6), (1, p.LIME, 0.18)]))
        f.label(label, "Roboto", 700, 5.5, (x - 4, 384, w + 8, 5), p.LIME, 0.55, "CENTER", 6)


def render():
    """PNG bytes of the backdrop at twice the layout size, as 8-bit RGBA."""
    svg = drawing().xml(root=True)
    return raster.to_rgba_png(raster.render(svg, 800 * SCALE, 414 * SCALE))
