#!/usr/bin/python3
"""Writes the seeds of fuzz_emf: small enhanced metafiles with the records
the playback acts on (shapes, paths, pens, text, bitmaps, world transforms)
and hostile sizes and values (a record Size of 0, offsets past the record,
overflowing sums, NaN transforms, zero extents, huge counts)."""

import os
import struct
import sys


def rec(kind, payload=b"", size=None):
    body = struct.pack("<II", kind, size if size is not None else 8 + len(payload)) + payload
    return body


def u32(*values):
    return struct.pack("<%dI" % len(values), *[v & 0xFFFFFFFF for v in values])


def i32(*values):
    return struct.pack("<%di" % len(values), *values)


def f32(*values):
    return struct.pack("<%df" % len(values), *values)


# The frame at 99 device units a millimetre spans the bounds exactly.
def header(bounds, frame, records, total, size=88):
    body = i32(*bounds) + i32(*frame) + u32(0x464D4520, 0x10000, total, records, 4, 0, 0, 0) + u32(99, 99, 1, 1)
    return rec(1, body + b"\0" * (size - 88), size)


def emf(records, bounds=(0, 0, 99, 99), frame=(0, 0, 100, 100)):
    records = list(records) + [rec(14, u32(0, 16, 20))]
    total = 88 + sum(len(r) for r in records)
    return header(bounds, frame, len(records) + 1, total) + b"".join(records)


def dib(width, height, bits, colors, data):
    head = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 0, 0, len(colors), 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colors)
    return head + table, data


def stretchdibits(x, y, cx, cy, bmi, bits, rop=0x00CC0020, w=None, h=None):
    w = w if w is not None else abs(cx)
    h = h if h is not None else abs(cy)
    fixed = 80
    return rec(81, i32(x, y, x + cx, y + cy) + i32(x, y, 0, 0, w, h) + u32(fixed, len(bmi), fixed + len(bmi), len(bits))
               + u32(0, rop) + i32(cx, cy) + bmi + bits)


def bitblt(x, y, cx, cy, bmi, bits, xform=(1, 0, 0, 1, 0, 0), rop=0x00CC0020):
    fixed = 100
    return rec(76, i32(x, y, x + cx, y + cy) + i32(x, y, cx, cy) + u32(rop) + i32(0, 0) + f32(*xform)
               + u32(0, 0, fixed, len(bmi), fixed + len(bmi), len(bits)) + bmi + bits)


def font(height, face, weight=400, italic=0, orientation=0):
    units = face.encode("utf-16-le")[:64].ljust(64, b"\0")
    return rec(82, u32(1) + i32(height, 0, orientation, orientation, weight) + bytes([italic, 0, 0, 0, 0, 0, 0, 0])
               + units)


def text(x, y, string, mode=2):
    units = string.encode("utf-16-le")
    off = 76
    dx = off + len(units) + (len(units) % 4)
    payload = (i32(0, 0, 0, 0) + u32(mode) + f32(1, 1) + i32(x, y) + u32(len(string), off, 0) + i32(0, 0, -1, -1)
               + u32(dx) + units + b"\0" * (len(units) % 4) + u32(*([10] * len(string))))
    return rec(84, payload)


def poly(kind, points, small=False):
    fmt = "<%dh" if small else "<%di"
    flat = [c for p in points for c in p]
    return rec(kind, i32(0, 0, 0, 0) + u32(len(points)) + struct.pack(fmt % len(flat), *flat))


def xform(kind, values, mode=None):
    return rec(kind, f32(*values) + (u32(mode) if mode is not None else b""))


RED_BRUSH = rec(39, u32(1, 0, 0x0000FF, 0))
GREEN_PEN = rec(38, u32(2, 0) + i32(3, 0) + u32(0x00FF00))
DASH_PEN = rec(95, u32(3, 0, 0, 0, 0) + u32(0x00010001, 4, 0, 0xFF0000, 0, 0))
USER_PEN = rec(95, u32(4, 0, 0, 0, 0) + u32(0x00010007, 2, 0, 0x000000, 0, 3, 6, 2, 2))
SELECT = lambda index: rec(37, u32(index))

COLORS = [(255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 255)]
BMI8, BITS8 = dib(2, 2, 8, COLORS, bytes([0, 1, 0, 0, 2, 3, 0, 0]))
BMI1, BITS1 = dib(8, 2, 1, [(0, 0, 0), (255, 255, 255)], bytes([0xF0, 0, 0, 0, 0x0F, 0, 0, 0]))
BMI24, BITS24 = dib(2, 2, 24, [], bytes([255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0]))
BMI32, BITS32 = dib(2, 1, 32, [], bytes([0, 0, 255, 0, 255, 0, 0, 0]))

SEEDS = {
    "shapes.emf": emf([
        RED_BRUSH, SELECT(1), GREEN_PEN, SELECT(2),
        rec(43, i32(10, 10, 40, 30)), rec(42, i32(50, 10, 90, 40)), rec(44, i32(10, 50, 40, 80) + u32(10, 10)),
        poly(3, [(50, 50), (90, 50), (70, 90)]), poly(87, [(0, 0), (99, 99)], small=True),
        rec(91, i32(0, 0, 0, 0) + u32(2, 7, 3, 4) + struct.pack("<14h", 0, 0, 10, 0, 5, 5, 20, 20, 30, 20, 30, 30,
                                                               20, 30)),
        rec(47, i32(60, 60, 90, 90) + i32(90, 75, 75, 60)), rec(45, i32(0, 0, 20, 20) + i32(20, 10, 10, 0)),
        DASH_PEN, poly(2, [(0, 90), (30, 60), (60, 99), (99, 90)]), USER_PEN,
        rec(59), rec(27, i32(5, 5)), rec(54, i32(95, 5)), poly(89, [(95, 95), (5, 95)], small=True), rec(61),
        rec(60), rec(63, i32(0, 0, 0, 0)),
        rec(27, i32(0, 50)), rec(54, i32(99, 50)), SELECT(0x80000005), SELECT(0x80000008), rec(43, i32(1, 1, 2, 2)),
    ]),
    "text.emf": emf([
        font(-12, "Arial"), rec(24, u32(0x0000FF)), rec(22, u32(24)), text(10, 20, "Hello"),
        font(-16, "arial bold", weight=700, italic=1, orientation=900), text(50, 80, "Up", mode=1),
        # A lone surrogate, without the text's rectangle.
        rec(84, i32(0, 0, 0, 0) + u32(1) + f32(1, 1) + i32(0, 0) + u32(2, 60, 0x100, 0)
            + struct.pack("<HH", 0xD800, 0x41)),
    ]),
    "bitmaps.emf": emf([
        stretchdibits(0, 0, 20, 20, BMI8, BITS8), stretchdibits(20, 20, 20, -20, BMI24, BITS24),
        stretchdibits(80, 20, -20, 20, BMI1, BITS1), bitblt(60, 0, 2, 1, BMI32, BITS32),
        bitblt(0, 40, 20, 20, BMI8, BITS8, xform=(0, 0, 0, 0, 0, 0)),
        rec(43, i32(0, 70, 10, 80)),
        bitblt(0, 40, 20, 20, BMI8, BITS8, rop=0x00AA0029),
    ]),
    # Scaled by 1/16 and back by left-multiplying 16 around the drawing,
    # then every mode of the world transform's modification.
    "transforms.emf": emf([
        xform(36, (0.0625, 0, 0, 0.0625, 0, 0), 2), rec(43, i32(160, 160, 800, 800)),
        xform(36, (16, 0, 0, 16, 0, 0), 2), rec(43, i32(60, 60, 80, 80)),
        xform(36, (1, 0, 0, 1, 5, 5), 3), rec(43, i32(0, 0, 10, 10)),
        xform(36, (9, 9, 9, 9, 9, 9), 1), rec(43, i32(0, 0, 10, 10)),
        xform(36, (2, 0, 0, 2, 0, 0), 4), rec(43, i32(0, 0, 10, 10)),
        xform(35, (1, 0, 0, 1, 0, 0)), rec(17, u32(8)), rec(9, i32(200, 200)), rec(11, i32(100, 100)),
        rec(10, i32(100, 100)), rec(43, i32(100, 100, 300, 300)),
    ]),
    "hostile.emf": emf([
        xform(35, (float("nan"), 0, 0, 1, 0, 0)), xform(36, (0, 0, 0, 0, 0, 0), 4),
        xform(36, (float("inf"), 0, 0, 1, 0, 0), 2), rec(9, i32(0, 0)), rec(11, i32(0, 5)),
        rec(34, i32(-2 ** 31)), rec(33), rec(34, i32(-2 ** 31)),
        rec(37, u32(0x80000063)), rec(37, u32(12345)), rec(40, u32(777)),
        rec(82, u32(1) + i32(-2 ** 31, 0, 0, 0, 400) + bytes(8) + "A".encode("utf-16-le").ljust(64, b"\0")),
        text(1, 1, "x"),
        rec(95, u32(5, 0, 0, 0, 0) + u32(0x00010007, 1, 0, 0, 0, 2, 0, 0)), SELECT(5), poly(4, [(0, 0), (9, 9)]),
        rec(47, i32(0, 0, 0, 10) + i32(0, 0, 0, 0)), rec(45, i32(0, 0, 10, 10) + i32(5, 0, 10, 5)),
        stretchdibits(0, 0, 10, 10, dib(0x7FFFFFFF, 0x7FFFFFFF, 24, [], b"")[0], b"\0" * 8, w=0x7FFFFFFF,
                      h=0x7FFFFFFF),
        stretchdibits(0, 0, 10, 10, BMI24, BITS24[:4], w=2, h=2),
        rec(75, u32(40, 5) + u32(32, 1, 1, 16) + i32(0, 0, 1, 1) + i32(0, 0, 1, 1)),
        rec(1, u32(0) * 20), rec(200, b"\0" * 8),
        # More style entries than the record holds: refused, ending the read.
        rec(95, u32(5, 0, 0, 0, 0) + u32(0x00010007, 1, 0, 0, 0, 0xFFFFFFFF)),
        # A Size of 0 ends the reading here, keeping what came before.
        rec(43, i32(0, 0, 5, 5), 0),
    ]),
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "fuzz_emf")
os.makedirs(out, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
