#!/usr/bin/python3
"""Writes the hostile pictures the inserting test feeds the editor into the
folder given: decompression bombs declaring 30,000 x 30,000, zero sizes,
a truncated file, CMYK and 16-bit pictures and an animated GIF."""
import io
import os
import struct
import sys
import zlib

from PIL import Image


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_header(width, height, depth=8, colour=2):
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))


def main(folder):
    out = {}
    # A bomb: a tiny compressed stream of zero rows behind a huge header.
    rows = zlib.compress(b"\x00" * (30000 * 3 + 1) * 64, 9)
    out["bomb.png"] = png_header(30000, 30000) + chunk(b"IDAT", rows) + chunk(b"IEND", b"")
    small = io.BytesIO()
    Image.new("RGB", (8, 8), (200, 30, 30)).save(small, "JPEG")
    jpeg = bytearray(small.getvalue())
    # The frame header's height and width (SOF0) made 30,000 each.
    at = jpeg.find(b"\xff\xc0")
    jpeg[at + 5:at + 9] = struct.pack(">HH", 30000, 30000)
    out["bomb.jpg"] = bytes(jpeg)
    out["zero-width.png"] = png_header(0, 10) + chunk(b"IEND", b"")
    out["zero-height.png"] = png_header(10, 0) + chunk(b"IEND", b"")
    whole = io.BytesIO()
    Image.new("RGB", (640, 480), (10, 120, 200)).save(whole, "PNG")
    out["truncated.png"] = whole.getvalue()[: len(whole.getvalue()) // 3]
    cmyk = io.BytesIO()
    Image.new("CMYK", (800, 400), (0, 128, 255, 0)).save(cmyk, "JPEG")
    out["cmyk.jpg"] = cmyk.getvalue()
    deep = io.BytesIO()
    Image.new("I;16", (700, 350), 40000).save(deep, "PNG")
    out["sixteen-bit.png"] = deep.getvalue()
    frames = [Image.new("P", (600, 300), i * 40) for i in range(3)]
    gif = io.BytesIO()
    frames[0].save(gif, "GIF", save_all=True, append_images=frames[1:], duration=100, loop=0)
    out["animated.gif"] = gif.getvalue()
    for name, data in out.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
