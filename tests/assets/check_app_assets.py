#!/usr/bin/env python3
"""Checks the app's icon and the installer's pictures in resources/app/.

    python3 tests/assets/check_app_assets.py [folder]

Each file is what tools/assets/generate_app_assets.py makes now (so the
committed files and their generator agree), and has the form its user reads:
a square SVG; RGBA PNGs at the hicolor sizes; an .ico with every size Windows
asks for; 24-bit BMPs at the sizes NSIS draws. Prints one line per failure
and ends with "N passed, N failed".
"""

import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATOR = os.path.join(ROOT, "tools", "assets", "generate_app_assets.py")
PNG_SIZES = (48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)
BMPS = {"installer-welcome.bmp": (164, 314), "installer-header.bmp": (150, 57)}


class Checks:
    def __init__(self):
        self.passed = self.failed = 0

    def ok(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL: {what}")
        return condition


def png_header(data):
    """(width, height, bit depth, colour type) of a PNG, or None."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", data[16:26])


def ico_sizes(data):
    """[(width, height, bits)] of every image in an .ico, read from the images themselves."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        return None
    sizes = []
    for k in range(count):
        _, _, _, _, _, _, length, offset = struct.unpack("<BBBBHHII", data[6 + 16 * k:22 + 16 * k])
        image = data[offset:offset + length]
        header = png_header(image)
        if header:
            sizes.append((header[0], header[1], 32 if header[3] == 6 else 24))
        else:
            _, width, height, _, bits = struct.unpack("<IiiHH", image[:16])
            sizes.append((width, height // 2, bits))  # a bitmap entry counts its mask in the height
    return sizes


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources", "app")
    c = Checks()
    names = ["velloran.svg", "velloran.ico", *BMPS, *(f"velloran-{s}.png" for s in PNG_SIZES)]
    files = {}
    for name in names:
        path = os.path.join(folder, name)
        if c.ok(os.path.isfile(path), f"{name} exists"):
            with open(path, "rb") as f:
                files[name] = f.read()

    with tempfile.TemporaryDirectory() as fresh:
        made = subprocess.run([sys.executable, GENERATOR, fresh], capture_output=True, text=True)
        if c.ok(made.returncode == 0, f"the generator runs: {made.stderr.strip()}"):
            for name in sorted(os.listdir(fresh)):
                with open(os.path.join(fresh, name), "rb") as f:
                    c.ok(files.get(name) == f.read(), f"{name} is what the generator makes now (run it again)")
            c.ok(sorted(os.listdir(fresh)) == sorted(names), f"the generator makes exactly {sorted(names)}")

    if "velloran.svg" in files:
        root = ET.fromstring(files["velloran.svg"])
        c.ok(root.tag == "{http://www.w3.org/2000/svg}svg", "velloran.svg is an SVG document")
        view = root.get("viewBox", "").split()
        c.ok(len(view) == 4 and view[2] == view[3], f"velloran.svg is square (viewBox {view})")
    for size in PNG_SIZES:
        name = f"velloran-{size}.png"
        if name in files:
            c.ok(png_header(files[name]) == (size, size, 8, 6), f"{name} is a {size} x {size} 8-bit RGBA PNG")
    if "velloran.ico" in files:
        sizes = ico_sizes(files["velloran.ico"])
        c.ok(sizes == [(s, s, 32) for s in ICO_SIZES], f"velloran.ico holds 32-bit {ICO_SIZES}: {sizes}")
    for name, (width, height) in BMPS.items():
        if name in files:
            data = files[name]
            c.ok(data[:2] == b"BM" and struct.unpack("<iiHH", data[18:30]) == (width, height, 1, 24),
                 f"{name} is a {width} x {height} 24-bit BMP")

    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
