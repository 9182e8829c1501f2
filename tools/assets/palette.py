"""Colours of the instrument's visual language.

Deep navy is the ground, pale lime is the one light source (labels, lit
states, glows), dark ink sits on lime controls, cyan belongs to the walk
cursor and green to the anchor.
"""

NAVY = "#1a1a2e"        # editor ground, also the window fill behind everything
NAVY_DEEP = "#11111e"   # recesses, the keyboard deck
NAVY_LIFT = "#2a2a48"   # raised dark controls
WELL = "#08080f"        # wheel wells and the key bed
GLASS = "#232340"       # glass panels, drawn translucent over the blurred backdrop
LIME = "#f1ffcc"        # labels, lit states, glows
LIME_DEEP = "#cfe68e"   # shaded side of lit lime surfaces
LIME_HOT = "#fbffee"    # lit surface under the pointer
INK = "#2f2f2f"         # text and symbols on lime controls
CYAN = "#64c8ff"        # walk cursor
ANCHOR = "#3cff6a"      # anchor marker
WHITE = "#ffffff"
BLACK = "#000000"

# Key sprites: (top, bottom) of the key's body gradient.
KEY_WHITE_ON = ("#f7f8f1", "#dcdfcf")
KEY_WHITE_OFF = ("#a7a9b8", "#8b8d9e")
KEY_SNAP_WHITE_ON = ("#cfd6f0", "#b1b9da")
KEY_SNAP_WHITE_OFF = ("#6f7390", "#5c6079")
KEY_BLACK_ON = ("#22222f", "#0b0b13")
KEY_BLACK_OFF = ("#424458", "#313345")
KEY_SNAP_BLACK_ON = ("#27305a", "#141a34")
KEY_SNAP_BLACK_OFF = ("#3b4264", "#2c3150")
KEY_LIP = ("#d9f58a", "#a9c95a")  # the lime front lip of an enabled white key
