"""The Windows installer's pictures, in place of NSIS's grey computer and logo.

  welcome   164 x 314, the left side of the welcome and finish pages: the app's
            icon and name over the window's navy ground, a run of the window's
            own key sprites along the bottom
  header    150 x 57, the top of every other page: the icon and the name

NSIS draws them at exactly these pixel sizes; both are opaque.
"""

import icon
import keyboard
import palette as p
from svgkit import Frame

WELCOME = (164, 314)
HEADER = (150, 57)

# White keys from C, and which of them have a black key after them.
WHITE_KEYS = 10
BLACK_AFTER = (0, 1, 3, 4, 5, 7, 8)


def ground(f):
    w, h = f.width, f.height
    f.rect(0, 0, w, h, fill=f.vertical(0, h, [(0, "#20203a"), (0.45, p.NAVY), (1, "#131322")]))
    f.rect(0, 0, w, h, fill=f.radial(w * 0.8, h * 0.2, w * 0.9, h * 0.5, [(0, "#5656c8", 0.3), (1, "#5656c8", 0)]))
    f.rect(0, 0, w, h, fill=f.radial(w * 0.2, h * 0.5, w * 0.8, h * 0.4, [(0, "#4a3f9a", 0.22), (1, "#4a3f9a", 0)]))


def keys(f, top):
    """A row of the window's key sprites (at rest) on the key bed, from top down."""
    f.rect(0, top - 10, f.width, f.height - top + 10, fill=p.WELL)
    f.rect(0, top - 9, f.width, 9, fill="#2a2238")
    f.line(0, top - 8.5, f.width, top - 8.5, p.LIME, 1, 0.3)
    left = (f.width - 16 * WHITE_KEYS) / 2
    for k in range(WHITE_KEYS):
        f.body.append(icon.placed(keyboard.white_key(f"ww{k}", True, True, False), left + 16 * k, top, 1))
    for k in BLACK_AFTER:
        f.body.append(icon.placed(keyboard.black_key(f"wb{k}", True, True, False), left + 16 * (k + 1) - 6, top, 1))


def welcome():
    w, h = WELCOME
    f = Frame(w, h, "wp")
    ground(f)
    mark = icon.drawing()
    size = 112
    f.body.append(icon.placed(mark, (w - size) / 2, 34, size / mark.width))
    f.label("VELLORAN", "DM Sans", 700, 25, (0, 158, w, 26), p.LIME, 1, "CENTER", -4)
    f.label("MIDI SCALE WALKER", "Roboto", 700, 7, (0, 190, w, 8), p.LIME, 0.5, "CENTER", 22)
    keys(f, 240)
    return f


def header():
    w, h = HEADER
    f = Frame(w, h, "hp")
    ground(f)
    mark = icon.drawing()
    size = 49
    f.body.append(icon.placed(mark, 4, (h - size) / 2, size / mark.width))
    f.label("VELLORAN", "DM Sans", 700, 19, (56, 14, 90, 20), p.LIME, 1, "LEFT", -4)
    f.label("MIDI SCALE WALKER", "Roboto", 700, 5, (57, 37, 90, 6), p.LIME, 0.5, "LEFT", 18)
    return f
