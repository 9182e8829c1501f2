"""Pixels from SVG: rsvg-convert renders, the rest is plain Python.

The editor's backdrop, the app's icon sizes and the installer's bitmaps are
all rendered here, so every raster file is made the same way: rsvg-convert
(Debian librsvg2-bin) draws the SVG, and its PNG is decoded to 8-bit RGBA and
written again in the format the file needs (PNG, Windows .ico, BMP) without
any other imaging library.
"""

import struct
import subprocess
import zlib


def render(svg, width, height):
    """PNG bytes of an SVG document drawn at width x height pixels."""
    result = subprocess.run(["rsvg-convert", "--format=png", f"--width={width}", f"--height={height}"],
                            input=svg.encode(), capture_output=True, check=True)
    return result.stdout


def _chunks(png):
    pos = 8
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        yield kind, png[pos + 8:pos + 8 + length]
        pos += 12 + length


def _unfilter(kind, row, prev, bpp):
    if kind == 1:
        for i in range(bpp, len(row)):
            row[i] = (row[i] + row[i - bpp]) & 255
    elif kind == 2:
        row = bytearray((a + b) & 255 for a, b in zip(row, prev))
    elif kind == 3:
        for i in range(len(row)):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(len(row)):
            a = row[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    return row


def decode(png):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG, each row RGBA bytes, top row first.

    rsvg writes RGB when nothing is transparent, RGBA otherwise; both come out as RGBA.
    """
    chunks = list(_chunks(png))
    width, height, depth, colour = struct.unpack(">IIBB", chunks[0][1][:10])
    assert depth == 8 and colour in (2, 6), (depth, colour)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(data for kind, data in chunks if kind == b"IDAT"))
    stride = width * channels
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        row = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), prev, channels)
        prev = row
        if channels == 3:
            rgba = bytearray(b"\xff" * (width * 4))
            for c in range(3):
                rgba[c::4] = row[c::3]
        else:
            rgba = row
        rows.append(bytes(rgba))
    return width, height, rows


def encode_png(width, height, rows):
    """An 8-bit RGBA PNG of the rows; the same rows always give the same bytes."""
    out = bytearray()
    previous = None
    for rgba in rows:
        out.append(2)  # "up" filter: rows of a soft gradient compress well
        out += bytes((a - b) & 255 for a, b in zip(rgba, previous)) if previous is not None else rgba
        previous = rgba

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out), 9))
            + chunk(b"IEND", b""))


def to_rgba_png(png):
    """Re-encode an 8-bit RGB or RGBA PNG as RGBA."""
    return encode_png(*decode(png))


def _bgra(rgba):
    """RGBA bytes reordered as Windows bitmaps store them."""
    out = bytearray(rgba)
    out[0::4], out[2::4] = rgba[2::4], rgba[0::4]
    return bytes(out)


def bmp(width, height, rows):
    """A 24-bit Windows BMP (what NSIS shows on its pages) of opaque RGBA rows."""
    pad = (-width * 3) % 4
    pixels = bytearray()
    for rgba in reversed(rows):  # BMP rows run bottom-up
        bgra = _bgra(rgba)
        pixels += b"".join(bgra[i:i + 3] for i in range(0, len(bgra), 4)) + b"\0" * pad
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def _icon_dib(width, height, rows):
    """One .ico entry as a 32-bit bitmap: BGRA bottom-up, then the 1-bit AND mask (all
    zero: the alpha channel says what shows)."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(_bgra(rgba) for rgba in reversed(rows))
    mask = b"\0" * (((width + 31) // 32) * 4 * height)
    return info + pixels + mask


def ico(images):
    """A Windows .ico of {size: (width, height, rows)}. Sizes up to 128 are bitmaps, which
    every Windows and resource compiler reads; 256 is PNG, as Windows expects it."""
    entries, payloads = [], []
    offset = 6 + 16 * len(images)
    for size in sorted(images):
        width, height, rows = images[size]
        data = encode_png(width, height, rows) if size >= 256 else _icon_dib(width, height, rows)
        entries.append(struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset))
        payloads.append(data)
        offset += len(data)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(payloads)
