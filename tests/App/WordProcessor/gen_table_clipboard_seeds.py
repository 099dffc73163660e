#!/usr/bin/python3
"""Writes the hostile table seeds of the plain-text clipboard fuzz target
(fuzz/seeds/fuzz_plaintext_clipboard/table-*.bin): object lists whose table
records claim more than they hold, nest past the cap, or carry widths and
tags outside their fields.

Usage: gen_table_clipboard_seeds.py [OUTDIR]"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "fuzz", "seeds",
                                                          "fuzz_plaintext_clipboard")


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def part(width=0):
    return struct.pack("<iiBiii", width, 0, 0, 0, 0, 0)


def cell(objects=b"", count=0, version=1, background=0xFFFFFF00):
    head = u32(version) + (u32(0xABABABAB) if version == 0 else b"")
    return head + u32(count) + objects + u32(background)


def paragraph(text):
    units = text.encode("utf-16-le")
    style = struct.pack("<iIIIIi", 0, 0, 0x000000FF, 0xFFFFFF00, 12, 0)
    return part() + u32(1) + u32(0) + style + u32(len(units) // 2) + units


def table(rows, width=0, kind=1):
    out = u32(kind) + part(width) + u32(len(rows))
    for cells in rows:
        out += u32(len(cells)) + b"".join(cells)
    return out


def envelope(objects, count, version=1):
    return u32(version) + (u32(0) if version == 0 else b"") + u32(count) + objects + u32(0xFFFFFF00)


one = cell(u32(0) + paragraph("x"), 1)
seeds = {
    "table-rows-beyond-data": envelope(u32(1) + part() + u32(0xFFFFFFFF), 1),
    "table-rows-without-cells": envelope(table([[], [one], []]), 1),
    "table-cells-without-objects": envelope(table([[cell(), cell()]]), 1),
    "table-cells-claimed": envelope(u32(1) + part() + u32(1) + u32(100000) + one, 1),
    "table-width-minus-one": envelope(table([[one, one]], width=-1), 1),
    "table-width-min": envelope(table([[one]], width=-2 ** 31), 1),
    "table-width-max": envelope(table([[one, one, one]], width=2 ** 31 - 1), 1),
    "table-version-zero": envelope(table([[cell(u32(0) + paragraph("v0"), 1, version=0)]]), 1, version=0),
    "table-version-zero-short": envelope(table([[cell(u32(0) + paragraph("v0"), 1)]]), 1, version=0)[:4]
    + envelope(table([[cell(u32(0) + paragraph("v0"), 1)]]), 1)[4:],
    "table-kind-all-ones": envelope(table([[one]], kind=0xFFFFFFFF), 1),
}
# Tables in cells in tables, past the nesting cap.
nested = one
for _ in range(40):
    nested = cell(table([[nested]]), 1)
seeds["table-nested-past-cap"] = envelope(table([[nested]]), 1)

os.makedirs(OUT, exist_ok=True)
for name, data in sorted(seeds.items()):
    with open(os.path.join(OUT, name + ".bin"), "wb") as f:
        f.write(data)
print("wrote %d seeds to %s" % (len(seeds), OUT))
