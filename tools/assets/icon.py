"""The app's icon: a piece of Velloran's keyboard under its anchor beacon.

Drawn on a 256-unit canvas from the window's own artwork: the navy ground with
its violet colour field and lime-tinted edge, white keys with the lime lip of
an enabled key, black keys with their lime bar, the middle key held down and
lit, and the green anchor marker (keyboard.anchor, the very drawing the
editor places above the anchor key) above it. The shapes are few and bold so
they still read at 16 pixels.
"""

import keyboard
import palette as p
from svgkit import Frame, fmt, rounded

SIZE = 256
TILE = (16, 16, 224, 224)  # the hicolor theme's usual margin around a square icon
TILE_RADIUS = 46

WHITE_TOP, WHITE_W, WHITE_GAP, WHITE_H = 130, 52, 4, 86
BLACK_W, BLACK_H = 30, 52
KEYS_LEFT = 128 - (3 * WHITE_W + 2 * WHITE_GAP) / 2
ANCHOR_CENTRE, ANCHOR_SIZE = (128, 78), 92


def placed(frame, x, y, scale):
    """Another drawing's frame inside this one, at (x, y), scaled."""
    return f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})">{frame.xml(0, 0)}</g>'


def tile(f):
    x, y, w, h = TILE
    shape = rounded(x, y, w, h, TILE_RADIUS)
    f.path(shape, fill=f.vertical(y, y + h, [(0, p.NAVY_LIFT), (0.5, p.NAVY), (1, p.NAVY_DEEP)]))
    f.path(shape, fill=f.radial(190, 60, 170, 130, [(0, "#5656c8", 0.4), (1, "#5656c8", 0)]))
    f.path(shape, fill=f.radial(70, 110, 130, 110, [(0, "#4a3f9a", 0.3), (1, "#4a3f9a", 0)]))
    # Lime-tinted edge, brightest at the top like the window's glass panels.
    f.path(rounded(x + 2, y + 2, w - 4, h - 4, TILE_RADIUS - 2),
           stroke=f.vertical(y, y + h, [(0, p.LIME, 0.45), (0.4, p.LIME, 0.12), (1, p.LIME, 0.2)]), width=4)


def key_bed(f):
    left, right = KEYS_LEFT - 8, SIZE - KEYS_LEFT + 8
    bottom = WHITE_TOP + WHITE_H + 8
    f.path(rounded(left, WHITE_TOP - 12, right - left, bottom - WHITE_TOP + 12, 12), fill=p.WELL)
    # The felt strip the keys run under, with its lime hairline.
    f.rect(left + 4, WHITE_TOP - 8, right - left - 8, 8, fill="#2a2238")
    f.line(left + 4, WHITE_TOP - 7, right - 4, WHITE_TOP - 7, p.LIME, 2, 0.45)


def white_key(f, x, held):
    y, bottom = WHITE_TOP, WHITE_TOP + WHITE_H
    body = rounded(x, y, WHITE_W, WHITE_H, 0, 0, 8, 8)
    if held:  # lit lime, as a key held down is in the window
        f.path(body, fill=f.vertical(y, bottom, [(0, p.LIME), (0.55, p.LIME_DEEP), (1, p.KEY_LIP[1])]))
    else:
        top, low = p.KEY_WHITE_ON
        f.path(body, fill=f.vertical(y, bottom, [(0, top), (0.8, top), (1, low)]))
        lip = 14
        f.path(rounded(x, bottom - lip, WHITE_W, lip, 0, 0, 8, 8),
               fill=f.vertical(bottom - lip, bottom, [(0, p.KEY_LIP[0]), (1, p.KEY_LIP[1])]))
    f.rect(x, y, WHITE_W, 18, fill=f.vertical(y, y + 18, [(0, p.BLACK, 0.45), (1, p.BLACK, 0)]))


def black_key(f, centre):
    x, y = centre - BLACK_W / 2, WHITE_TOP
    top, low = p.KEY_BLACK_ON
    f.rect(x - 3, y, BLACK_W + 6, BLACK_H + 3, 6, fill=p.WELL)  # the gap that separates it from the white keys
    f.path(rounded(x, y, BLACK_W, BLACK_H, 0, 0, 5, 5), fill=f.vertical(y, y + BLACK_H, [(0, top), (1, low)]))
    f.rect(x + 7, y + BLACK_H - 16, BLACK_W - 14, 7, 3.5, fill=p.LIME)


def drawing():
    f = Frame(SIZE, SIZE, "ic")
    tile(f)
    key_bed(f)
    for k in range(3):
        white_key(f, KEYS_LEFT + k * (WHITE_W + WHITE_GAP), held=(k == 1))
    for k in (1, 2):
        black_key(f, KEYS_LEFT + k * (WHITE_W + WHITE_GAP) - WHITE_GAP / 2)
    beacon = keyboard.anchor()
    scale = ANCHOR_SIZE / beacon.width
    f.body.append(placed(beacon, ANCHOR_CENTRE[0] - ANCHOR_SIZE / 2, ANCHOR_CENTRE[1] - ANCHOR_SIZE / 2, scale))
    return f
