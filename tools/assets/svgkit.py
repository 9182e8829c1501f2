"""A small SVG writer for the instrument's artwork.

It emits only what the plug-in's SVG reader draws faithfully: paths, rects,
circles and ellipses with explicit fills and strokes, per-shape opacities
(never group opacity, which the reader inherits instead of compositing) and
gradients in user space (radial ones made elliptical with a transform).
Every frame carries its own defs, with ids unique across the whole file.
"""

import glyphs

SVG_NS = "http://www.w3.org/2000/svg"


def fmt(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rounded(x, y, w, h, tl, tr=None, br=None, bl=None):
    """Path data of a rectangle with individual corner radii."""
    tr = tl if tr is None else tr
    br = tl if br is None else br
    bl = tl if bl is None else bl
    k = 0.5523  # cubic approximation of a quarter circle
    f = fmt
    d = [f"M{f(x + tl)} {f(y)}", f"H{f(x + w - tr)}"]
    if tr:
        d.append(f"C{f(x + w - tr + tr * k)} {f(y)} {f(x + w)} {f(y + tr - tr * k)} {f(x + w)} {f(y + tr)}")
    d.append(f"V{f(y + h - br)}")
    if br:
        d.append(f"C{f(x + w)} {f(y + h - br + br * k)} {f(x + w - br + br * k)} {f(y + h)} {f(x + w - br)} {f(y + h)}")
    d.append(f"H{f(x + bl)}")
    if bl:
        d.append(f"C{f(x + bl - bl * k)} {f(y + h)} {f(x)} {f(y + h - bl + bl * k)} {f(x)} {f(y + h - bl)}")
    d.append(f"V{f(y + tl)}")
    if tl:
        d.append(f"C{f(x)} {f(y + tl - tl * k)} {f(x + tl - tl * k)} {f(y)} {f(x + tl)} {f(y)}")
    d.append("Z")
    return "".join(d)


class Frame:
    """One frame's drawing: its own defs and a flat list of shapes."""

    def __init__(self, width, height, prefix):
        self.width, self.height, self.prefix = width, height, prefix
        self.defs, self.body, self.count = [], [], 0

    def _id(self, kind):
        self.count += 1
        return f"{self.prefix}-{kind}{self.count}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            alpha = stop[2] if len(stop) > 2 else 1.0
            extra = "" if alpha >= 1 else f' stop-opacity="{fmt(alpha)}"'
            out.append(f'<stop offset="{fmt(offset)}" stop-color="{colour}"{extra}/>')
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id("l")
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" y1="{fmt(y1)}" '
                         f'x2="{fmt(x2)}" y2="{fmt(y2)}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def vertical(self, y1, y2, stops):
        return self.linear(0, y1, 0, y2, stops)

    def radial(self, cx, cy, rx, ry, stops):
        """Elliptical radial gradient centred on (cx, cy) with radii rx, ry."""
        gid = self._id("r")
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="{fmt(rx)}" '
                         f'gradientTransform="translate({fmt(cx)} {fmt(cy)}) scale(1 {fmt(ry / rx)})">'
                         f'{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def _paint(self, fill, fill_opacity, stroke, stroke_width, stroke_opacity, extra):
        attrs = [f'fill="{fill or "none"}"']
        if fill and fill_opacity < 1:
            attrs.append(f'fill-opacity="{fmt(fill_opacity)}"')
        if stroke:
            attrs.append(f'stroke="{stroke}" stroke-width="{fmt(stroke_width)}"')
            if stroke_opacity < 1:
                attrs.append(f'stroke-opacity="{fmt(stroke_opacity)}"')
        for key, value in extra.items():
            attrs.append(f'{key.replace("_", "-")}="{value}"')
        return " ".join(attrs)

    def path(self, d, fill=None, opacity=1.0, stroke=None, width=1.0, stroke_opacity=1.0, **extra):
        if d:
            self.body.append(f'<path d="{d}" {self._paint(fill, opacity, stroke, width, stroke_opacity, extra)}/>')

    def rect(self, x, y, w, h, r=0.0, fill=None, opacity=1.0, stroke=None, width=1.0, stroke_opacity=1.0):
        corner = f' rx="{fmt(r)}"' if r else ""
        self.body.append(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{corner} '
                         f'{self._paint(fill, opacity, stroke, width, stroke_opacity, {})}/>')

    def circle(self, cx, cy, r, fill=None, opacity=1.0, stroke=None, width=1.0, stroke_opacity=1.0):
        self.body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" '
                         f'{self._paint(fill, opacity, stroke, width, stroke_opacity, {})}/>')

    def ellipse(self, cx, cy, rx, ry, fill=None, opacity=1.0):
        self.body.append(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                         f'{self._paint(fill, opacity, None, 0, 1, {})}/>')

    def line(self, x1, y1, x2, y2, stroke, width=1.0, opacity=1.0, cap="butt"):
        self.body.append(f'<path d="M{fmt(x1)} {fmt(y1)}L{fmt(x2)} {fmt(y2)}" fill="none" stroke="{stroke}" '
                         f'stroke-width="{fmt(width)}"'
                         + (f' stroke-opacity="{fmt(opacity)}"' if opacity < 1 else "")
                         + (f' stroke-linecap="{cap}"' if cap != "butt" else "") + "/>")

    def text(self, text, style, fill, opacity=1.0, box=None, align=None, dy=0.0):
        """A label in a layout text style (colour, size, family, weight, align, spacing, box)."""
        _, size, family, weight, style_align, spacing, style_box = style
        bx, by, bw, bh = box or style_box
        d = glyphs.place(text, family, weight, size, (bx, by + dy, bw, bh), align or style_align, spacing or 0.0)
        self.path(d, fill=fill, opacity=opacity)

    def label(self, text, family, weight, size, box, fill, opacity=1.0, align="CENTER", spacing=0.0):
        d = glyphs.place(text, family, weight, size, box, align, spacing)
        self.path(d, fill=fill, opacity=opacity)

    def xml(self, x=None, y=None, root=False):
        head = f'<svg xmlns="{SVG_NS}" ' if root else "<svg "
        pos = "" if root else f'x="{fmt(x)}" y="{fmt(y)}" '
        lines = [f'{head}{pos}width="{fmt(self.width)}" height="{fmt(self.height)}" '
                 f'viewBox="0 0 {fmt(self.width)} {fmt(self.height)}" fill="none">']
        lines.append("<defs>" + "".join(self.defs) + "</defs>" if self.defs else "<defs/>")
        lines += self.body
        lines.append("</svg>")
        return "\n".join(lines)


def filmstrip(frames):
    """A column of frames: root W x N*H holding one nested svg per frame."""
    width, height = frames[0].width, frames[0].height
    total = height * len(frames)
    parts = [f'<svg xmlns="{SVG_NS}" width="{fmt(width)}" height="{fmt(total)}" '
             f'viewBox="0 0 {fmt(width)} {fmt(total)}">']
    parts += [frame.xml(0, k * height) for k, frame in enumerate(frames)]
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def document(frame):
    """A plain single-picture SVG."""
    return frame.xml(root=True) + "\n"
