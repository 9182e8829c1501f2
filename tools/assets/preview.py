#!/usr/bin/env python3
"""Renders the artwork for review.

    python3 tools/assets/preview.py [output folder] [resources folder]

Writes into the output folder (default build/asset-preview/):
  contact-sheet-NN.png  every frame of every SVG, each cut out of its file the
                       way the plug-in cuts it, labelled with file, frame and state
  editor-mockup.png     the layout assembled at twice its size on the backdrop,
                       with panels blurred and shadowed, some controls on, keys
                       held, range handles, the anchor, the cursor and a flash
  editor-idle.png       the same at rest: everything off, nothing held
Needs rsvg-convert (Debian librsvg2-bin).
"""

import base64
import copy
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", NS)
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

STATE_NAMES = {
    6: ["off", "on", "off pressed", "on pressed", "off hovered", "on hovered"],
    3: ["normal", "pressed", "hovered"],
    2: ["normal", "pressed"],
}


def frames_of(path):
    """Stand-alone SVG documents, one per frame, as the plug-in's loader builds them."""
    root = ET.parse(path).getroot()
    nested = [c for c in root if c.tag == f"{{{NS}}}svg"]
    if not nested:
        return [ET.tostring(root)]
    docs = []
    for child in nested:
        doc = ET.Element(f"{{{NS}}}svg", {"width": child.get("width", "0"), "height": child.get("height", "0")})
        for key in ("viewBox", "fill"):
            if child.get(key):
                doc.set(key, child.get(key))
        doc.extend(copy.deepcopy(list(child)))
        docs.append(ET.tostring(doc))
    return docs


def rasterise(svg_bytes, scale):
    out = subprocess.run(["rsvg-convert", "--format=png", f"--zoom={scale}"], input=svg_bytes,
                         capture_output=True, check=True)
    return out.stdout


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png).decode()


def size_of(svg_bytes):
    root = ET.fromstring(svg_bytes)
    return float(root.get("width")), float(root.get("height"))


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;")


def contact_sheets(resources, out_dir):
    """Pages of labelled frames, about 1400 pixels tall each; returns their paths."""
    sheet_w, x0, pad, page_h = 1600, 20, 14, 1400
    pages, parts, y = [], [], 20
    for name in sorted(f for f in os.listdir(resources) if f.endswith(".svg")):
        docs = frames_of(os.path.join(resources, name))
        w, h = size_of(docs[0])
        scale = 1 if len(docs) > 100 else (4 if max(w, h) <= 47 else (3 if max(w, h) <= 70 else 2))
        states = STATE_NAMES.get(len(docs), [])
        section, sy = [], 0
        section.append(f'<text x="{x0}" y="{sy + 16}" class="h">{esc(name)} \u2014 {len(docs)} frame(s) of '
                       f'{w:g} \u00d7 {h:g}</text>')
        sy += 28
        x, row_h = x0, 0
        for k, doc in enumerate(docs):
            fw, fh = w * scale, h * scale
            cell_w = max(fw, 30 if scale == 1 else 90)
            if x + cell_w > sheet_w - x0:
                x, sy = x0, sy + row_h + pad
                row_h = 0
            section.append(f'<rect x="{x - 1}" y="{sy - 1}" width="{fw + 2}" height="{fh + 2}" fill="none" '
                           f'stroke="#44445e"/>')
            section.append(f'<image x="{x}" y="{sy}" width="{fw}" height="{fh}" '
                           f'href="{data_uri(rasterise(doc, scale))}"/>')
            label = str(k) + (f" {states[k]}" if k < len(states) else "")
            section.append(f'<text x="{x}" y="{sy + fh + 12}" class="l">{esc(label)}</text>')
            x += cell_w + pad
            row_h = max(row_h, fh + 14)
        sy += row_h + 26
        if parts and y + sy > page_h:
            pages.append((parts, y))
            parts, y = [], 20
        parts.append(f'<g transform="translate(0 {y})">' + "".join(section) + "</g>")
        y += sy
    pages.append((parts, y))
    paths = []
    for number, (page, height) in enumerate(pages, 1):
        svg = (f'<svg xmlns="{NS}" width="{sheet_w}" height="{height}"><style>'
               f'.h{{font:bold 15px sans-serif;fill:#f1ffcc}}.l{{font:10px sans-serif;fill:#b8bccf}}</style>'
               f'<rect width="100%" height="100%" fill="#0d0d18"/>' + "".join(page) + "</svg>")
        path = os.path.join(out_dir, f"contact-sheet-{number:02d}.png")
        with open(path, "wb") as f:
            f.write(rasterise(svg.encode(), 1))
        paths.append(path)
    return paths


PLAYING = {  # frame per element, walking range, held notes, anchor, cursor note
    "frames": {"synth_lead_mode": 1, "auto_walk": 5, "speed_8th": 1, "straight": 1, "test_tone": 1, "dotted": 4,
               "speed_16th": 4, "mw_to_vel": 0, "transpose_inc": 2, "modwheel": 90, "pitchwheel": 64},
    "range": (48, 83), "held": {60, 64}, "anchor": 60, "cursor": 64, "transpose": "+3",
}
IDLE = {"frames": {"speed_8th": 1, "straight": 1, "pitchwheel": 64}, "range": (48, 95), "held": set(),
        "anchor": -1, "cursor": -1, "transpose": "0"}


def mockup(resources, out_path, state):
    """The editor composed from the layout in the given state."""
    with open(os.path.join(resources, "figma-elements.json")) as f:
        layout = json.load(f)
    cache = {}

    def frame_uri(file_name, k):
        if file_name not in cache:
            cache[file_name] = frames_of(os.path.join(resources, file_name))
        docs = cache[file_name]
        return data_uri(rasterise(docs[min(k, len(docs) - 1)], 2))

    with open(os.path.join(resources, "background.png"), "rb") as f:
        bg = data_uri(f.read())
    on = state["frames"]
    parts = [f'<image width="800" height="414" href="{bg}"/>',
             '<defs><filter id="blur" x="-5%" y="-5%" width="110%" height="110%"><feGaussianBlur stdDeviation="2"/>'
             '</filter><filter id="shadow" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur '
             'stdDeviation="16"/></filter></defs>']
    for e in layout["elements"]:
        x, y, w, h = (e[k] for k in ("x", "y", "width", "height"))
        if "backgroundBlur" in e:
            parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="#000" fill-opacity="0.7" '
                         f'filter="url(#shadow)"/>')
            parts.append(f'<clipPath id="c{e["name"]}"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14"/>'
                         f'</clipPath><g clip-path="url(#c{e["name"]})"><image width="800" height="414" href="{bg}" '
                         f'filter="url(#blur)"/></g>')
        if e.get("imgFile", "").endswith(".svg"):
            parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" '
                         f'href="{frame_uri(e["imgFile"], on.get(e["name"], 0))}"/>')
        if e["name"] == "transpose_slider":
            parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#f1ffcc"/><text x="{x + w / 2}" '
                         f'y="{y + 16}" text-anchor="middle" style="font:bold 13px sans-serif;fill:#2f2f2f">{state["transpose"]}</text>')
    parts += keyboard_parts(layout, frame_uri, state)
    svg = f'<svg xmlns="{NS}" width="800" height="414">' + "".join(parts) + "</svg>"
    with open(out_path, "wb") as f:
        f.write(rasterise(svg.encode(), 2))


def keyboard_parts(layout, frame_uri, state):
    keyboard = next(e for e in layout["elements"] if e["name"] == "keyboard")
    pcs = {"c": 0, "csharp": 1, "d": 2, "dsharp": 3, "e": 4, "f": 5, "fsharp": 6, "g": 7, "gsharp": 8, "a": 9,
           "asharp": 10, "b": 11}
    major = {0, 2, 4, 5, 7, 9, 11}
    (start, end), held, anchor = state["range"], state["held"], state["anchor"]
    keys = []
    for child in keyboard["children"]:
        name = child["name"]
        note = pcs[name[:-1]] + 12 * int(name[-1]) + 24
        keys.append((("sharp" in name), note, child))
    parts = []
    kx, ky = keyboard["x"], keyboard["y"]
    for black, note, c in sorted(keys, key=lambda k: (k[0], k[1])):
        kind = ("playable" if start <= note <= end else "keysnap") + ("_active" if note % 12 in major
                                                                      else "_inactive")
        file_name = f"pno_key_{kind}_{'black' if black else 'white'}.svg"
        x, y = kx + c["x"], ky + c["y"]
        if black:
            parts.append(f'<rect x="{x - 2}" y="{y + 2}" width="{c["width"] + 4}" height="{c["height"] + 4}" '
                         f'fill="#000" fill-opacity="0.35" filter="url(#blur)"/>')
        parts.append(f'<image x="{x}" y="{y}" width="{c["width"]}" height="{c["height"]}" '
                     f'href="{frame_uri(file_name, 1 if note in held else 0)}"/>')
        if note == anchor:
            parts.append(f'<rect x="{x}" y="{y}" width="{c["width"]}" height="{c["height"]}" fill="#00ff00" '
                         f'fill-opacity="0.333"/>')
        if c.get("textContent"):
            parts.append(f'<text x="{x + 4}" y="{y + 64}" style="font:bold 10.4px sans-serif;fill:#000">'
                         f'{c["textContent"]}</text>')
        if note in (start, end):
            hx = (x if note == start else x + c["width"]) - 7
            parts.append(f'<image x="{hx}" y="{ky - 19}" width="14" height="19" href="{frame_uri("handle.svg", 0)}"/>')
        if note == anchor:
            parts.append(f'<image x="{x + c["width"] / 2 - 7}" y="{ky - 16.5}" width="14" height="14" '
                         f'href="{frame_uri("anchor.svg", 0)}"/>')
            centre = x + c["width"] / 2
            parts.append(f'<image x="{round(centre - 3) - 96}" y="385" width="96" height="19" '
                         f'href="{frame_uri("walk_down.svg", 0)}"/><image x="{round(centre + 3)}" y="385" '
                         f'width="96" height="19" href="{frame_uri("walk_up.svg", 0)}"/><rect '
                         f'x="{round(centre + 3)}" y="385" width="96" height="19" fill="#f1ffcc" '
                         f'fill-opacity="0.33"/>')
        if note == state["cursor"]:
            cx, cy = x + c["width"] / 2, y + 0.8 * c["height"]
            parts.append(f'<circle cx="{cx}" cy="{cy}" r="12" fill="#64c8ff" fill-opacity="0.15"/>'
                         f'<circle cx="{cx}" cy="{cy}" r="8" fill="#64c8ff" fill-opacity="0.3"/>'
                         f'<circle cx="{cx}" cy="{cy}" r="6.5" fill="#000" fill-opacity="0.6"/>'
                         f'<circle cx="{cx}" cy="{cy}" r="4.5" fill="#64c8ff"/>')
    return parts


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build", "asset-preview")
    resources = argv[2] if len(argv) > 2 else os.path.join(ROOT, "resources")
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith("contact-sheet-") and old.endswith(".png"):
            os.remove(os.path.join(out, old))
    sheets = contact_sheets(resources, out)
    mockup(resources, os.path.join(out, "editor-mockup.png"), PLAYING)
    mockup(resources, os.path.join(out, "editor-idle.png"), IDLE)
    print(f"preview: {len(sheets)} contact sheet page(s), editor-mockup.png and editor-idle.png in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
