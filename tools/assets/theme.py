"""The theme file ("theme.json").

Only "menu" and "fonts" change anything at run time (the pop-up menus). The
other sections record the palette the editor and the artwork are drawn in,
so a designer can see every colour of the instrument in one place.
"""

import palette as p


def theme():
    return {
        "_comment": "Velloran theme. The editor reads only \"menu\" and \"fonts\" (pop-up menu look); "
                    "the other sections document the palette of the keyboard, cursor, anchor, walk "
                    "indicators, labels and artwork, which are built into the code and the images.",
        "menu": {
            "bg": "#d4d4d4",
            "text": "#1d1d1f",
            "border": "#c2c1c1",
            "hoverBg": "rgba(0,122,255,0.35)",
            "selectedBg": "#007aff",
            "selectedText": "#ffffff",
            "itemHeight": 24,
            "headerHeight": 18,
            "separatorHeight": 9,
            "padding": 4,
            "leftPad": 24,
            "cornerRadius": 6,
            "shadowMargin": 8,
        },
        "fonts": {
            "menuSize": 12,
            "family": "DM Sans",
            "boldWeight": 700,
        },
        "keyboard": {
            "playableActiveWhite": p.KEY_WHITE_ON[0],
            "playableInactiveWhite": p.KEY_WHITE_OFF[0],
            "keySnapActiveWhite": p.KEY_SNAP_WHITE_ON[0],
            "keySnapInactiveWhite": p.KEY_SNAP_WHITE_OFF[0],
            "playableActiveBlack": p.KEY_BLACK_ON[0],
            "playableInactiveBlack": p.KEY_BLACK_OFF[0],
            "keySnapActiveBlack": p.KEY_SNAP_BLACK_ON[0],
            "keySnapInactiveBlack": p.KEY_SNAP_BLACK_OFF[0],
            "enabledMark": p.LIME,
            "pressed": p.LIME_DEEP,
            "label": "#000000",
            "blackKeyShadow": "rgba(0,0,0,0.35)",
        },
        "cursor": {
            "core": "#64c8ff",
            "innerGlow": "rgba(100,200,255,0.3)",
            "outerGlow": "rgba(100,200,255,0.15)",
            "ring": "rgba(0,0,0,0.6)",
            "trail": "#64c8ff",
        },
        "anchor": {
            "marker": p.ANCHOR,
            "tintWhiteKey": "rgba(0,255,0,0.333)",
            "tintBlackKey": "rgba(0,255,0,0.467)",
        },
        "directionIndicator": {
            "label": p.LIME,
            "flash": "rgba(241,255,204,0.33)",
        },
        "text": {
            "primary": p.LIME,
            "onLight": p.INK,
            "secondary": "rgba(241,255,204,0.55)",
        },
        "accents": {
            "lime": p.LIME,
            "limeDeep": p.LIME_DEEP,
            "cyan": "#64c8ff",
            "panelEdge": "rgba(241,255,204,0.22)",
        },
        "background": {
            "base": p.NAVY,
            "deep": p.NAVY_DEEP,
            "panelGlass": "rgba(38,38,66,0.62)",
            "well": p.WELL,
        },
    }
