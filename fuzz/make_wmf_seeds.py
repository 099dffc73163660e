#!/usr/bin/python3
"""Writes the seeds of fuzz_wmf: small metafiles with the records the
playback acts on, and hostile sizes (RecordSize 0 and 2^32-1, a negative
string length, a DIB whose colour count overflows)."""

import os
import struct
import sys

def record(function, words, size=None):
    data = struct.pack("<%dH" % len(words), *[w & 0xFFFF for w in words])
    return struct.pack("<IH", size if size is not None else 3 + len(words), function) + data

def wmf(records, objects=4):
    return struct.pack("<HHHIHIH", 1, 9, 0x300, 0, objects, 0, 0) + b"".join(records) + record(0, [])

FONT = [-12, 0, 0, 900, 400, 0, 0, 0, 0, 0x7241, 0x6169, 0x006C]
# A 2 x 2 8-bit DIB of four colours, and one whose colour count overflows.
DIB = (struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 8, 0, 0, 0, 0, 4, 0)
       + bytes([0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0]) + bytes([0, 1, 0, 0, 2, 3, 0, 0]))
HUGE_DIB = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 8, 0, 0, 0, 0, 0xFFFFFFFF, 0) + b"\0" * 16
SEEDS = {
    "shapes.wmf": wmf([record(0x20B, [0, 0]), record(0x20C, [-1000, 1000]), record(0x2FC, [0, 0xFF, 0, 0]),
                       record(0x12D, [0]), record(0x2FA, [0, 2, 0, 0xFF00, 0]), record(0x12D, [1]),
                       record(0x41B, [-500, 500, 0, 0]), record(0x418, [-900, 900, -100, 100]),
                       record(0x324, [3, 0, 0, 100, -100, 200, 0]), record(0x325, [2, 0, 0, 50, -50]),
                       record(0x538, [2, 3, 2, 0, 0, 10, 0, 10, 10, 5, 5, 6, 6]),
                       record(0x61C, [20, 20, -300, 300, -200, 200]), record(0x81A, [0, 0, 0, 100, -200, 200, 0, 0]),
                       record(0x61D, [0x21, 0xF0, 10, 10, 0, 0]), record(0x214, [0, 0]), record(0x213, [-40, 40]),
                       record(0x1E, []), record(0x412, [1, 2, 0, 2]), record(0x127, [-32768])]),
    "text.wmf": wmf([record(0x2FB, FONT), record(0x12D, [0]), record(0x209, [0xFF, 0]), record(0x12E, [24]),
                     record(0x521, [5, 0x6548, 0x6C6C, 0x6F, 10, 10]),
                     record(0xA32, [30, 5, 2, 4, 0, 0, 50, 50, 0x4241, 10, 12])]),
    "dib.wmf": wmf([record(0xF43, [0x20, 0xCC, 0, 2, 2, 0, 0, 40, 40, 0, 0], 3 + 11 + (len(DIB) + 1) // 2)
                    + DIB]),
    "hostile.wmf": wmf([record(0x1E, [], 0), record(0x41B, [50, 50, 0, 0]),
                        record(0xF43, [0x20, 0xCC, 0, 2, 2, 0, 0, 40, 40, 0, 0], 3 + 11 + len(HUGE_DIB) // 2) + HUGE_DIB,
                        record(0x521, [-2, 0, 0]), record(0x1E, [], 0xFFFFFFFF)]),
}

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "fuzz_wmf")
os.makedirs(out, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
