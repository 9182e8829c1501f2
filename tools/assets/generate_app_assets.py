#!/usr/bin/env python3
"""Writes the app's icon and the Windows installer's pictures into resources/app/.

    tools/fetch-fonts.sh                          # the installer's lettering is outlined from them
    python3 tools/assets/generate_app_assets.py   # [output folder]

  velloran.svg            the icon, scalable (hicolor/scalable/apps on Linux)
  velloran-<N>.png        the icon at the hicolor sizes, RGBA
  velloran.ico            the icon for Windows: the app's .exe, the installer, DisplayIcon
  installer-welcome.bmp   NSIS welcome and finish pages, 164 x 314
  installer-header.bmp    NSIS page header, 150 x 57

Needs what generate_assets.py needs. Deterministic: running it again
reproduces every file byte for byte (with the same rsvg-convert).
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import icon  # noqa: E402
import installer_art  # noqa: E402
import raster  # noqa: E402
from glyphs import MissingFonts  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PNG_SIZES = (48, 64, 128, 256)             # the hicolor theme's sizes the .deb installs
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)  # what Explorer, the taskbar and Start ask for


def files():
    svg = icon.drawing().xml(root=True) + "\n"
    pixels = {size: raster.decode(raster.render(svg, size, size)) for size in set(PNG_SIZES + ICO_SIZES)}
    out = {"velloran.svg": svg.encode()}
    for size in PNG_SIZES:
        out[f"velloran-{size}.png"] = raster.encode_png(*pixels[size])
    out["velloran.ico"] = raster.ico({size: pixels[size] for size in ICO_SIZES})
    for name, drawing, (width, height) in (("installer-welcome.bmp", installer_art.welcome(), installer_art.WELCOME),
                                           ("installer-header.bmp", installer_art.header(), installer_art.HEADER)):
        out[name] = raster.bmp(*raster.decode(raster.render(drawing.xml(root=True), width, height)))
    return out


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources", "app")
    try:
        made = files()
    except MissingFonts as error:
        print(f"generate_app_assets: {error}", file=sys.stderr)
        return 1
    os.makedirs(folder, exist_ok=True)
    changed = 0
    for name in sorted(made):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, "rb") as existing:
                if existing.read() == made[name]:
                    continue
        with open(path, "wb") as target:
            target.write(made[name])
        changed += 1
    print(f"generate_app_assets: {len(made)} files in {folder}, {changed} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
