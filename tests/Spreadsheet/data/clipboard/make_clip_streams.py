#!/usr/bin/env python3
"""Writes the hand-made cell clipboard streams beside the tests, one per
stream version, from the field tables of the stream form alone (no code of
the engine): a 2 x 2 block at column 1, row 1 of "Sheet1" holding 1.5, "ab",
=Sheet1!A1+1 (unbracketed, the reference's sheet not named) and an absent
cell, with one merged region over the bottom row.

Run: python3 make_clip_streams.py  (rewrites clip_v17.bin ... clip_v22.bin)
"""
import struct
import sys
from pathlib import Path


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def flag(v):
    return b"\x01" if v else b"\x00"


def f64(v):
    return struct.pack("<d", v)


def text(s, presence=True):
    units = s.encode("utf-16-le")
    return (flag(True) if presence else b"") + u32(len(units) // 2) + units


def link(name, specified, version):
    return flag(True) + text(name, presence=version >= 18) + flag(specified)


def stream(version):
    out = u32(version)
    out += link("Sheet1", True, version)
    out += i32(1) + i32(1) + i32(2) + i32(2)  # first column, row, counts
    out += i32(2) + i32(2)  # last column and row written
    state = (lambda s: i32(s)) if version >= 22 else (lambda s: b"")
    # (1, 1): number 1.5
    out += flag(True) + flag(True) + i32(6) + flag(False) + f64(1.5) + flag(False) * 3 + state(-1) + flag(False)
    # (2, 1): text "ab"
    out += flag(True) + flag(True) + i32(7) + flag(False) + text("ab") + state(-1) + flag(False)
    # (1, 2): Sheet1!A1 + 1
    reference = i32(1) + flag(False) + flag(True) + link("Sheet1", False, version) + i32(0) + i32(0)
    reference += flag(False) + flag(False)
    one = i32(6) + flag(False) + f64(1.0) + flag(False) * 3
    out += flag(True) + flag(True) + i32(4) + flag(False) + i32(2) + reference + one + state(0) + flag(False)
    # (2, 2): no cell
    out += flag(False)
    out += u32(1) + i32(1) + i32(2) + i32(1) + i32(0)
    return out


def main():
    here = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    for version in (17, 18, 21, 22):
        (here / f"clip_v{version}.bin").write_bytes(stream(version))


if __name__ == "__main__":
    main()
