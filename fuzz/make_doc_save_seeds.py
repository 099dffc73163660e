"""Writes the seed files of fuzz_doc_save into fuzz/seeds/fuzz_doc_save/:
the small DOC file of make_doc_open_seeds.py given a section table with its
properties, a Dop kept as bytes and a list table with its level, and one copy
per broken field (fcSepx past the stream, a negative SEPX size, a list count
the table cannot hold, a level whose modifier sizes run past the stream, a
drawing group whose picture lies in the WordDocument stream). Run from the
repository root with /usr/bin/python3."""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join("tests", "readers"))
from make_doc_open_seeds import build, doc, pair_offset, patched  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_doc_save")
SEPX = bytes([0x09, 0x30, 0x02, 0x1F, 0xB0, 0xD0, 0x2F])


def with_structures(text, wide=False):
    word, table, _ = build(text, wide)
    word, table = bytearray(word), bytearray(table)
    at = {}
    at["sepx"] = len(word)
    word += struct.pack("<H", len(SEPX)) + SEPX
    at["plcfsed"] = len(table)
    table += struct.pack("<II", 0, len(text)) + struct.pack("<HIHI", 0, at["sepx"], 0, 0)
    word[pair_offset(6):pair_offset(6) + 8] = struct.pack("<II", at["plcfsed"], 20)
    at["dop"] = len(table)
    table += bytes(range(1, 12))
    word[pair_offset(31):pair_offset(31) + 8] = struct.pack("<II", at["dop"], 11)
    # One simple list: the PlfLst (cLst, one LSTF) and, after its lcb, its LVL.
    at["plflst"] = len(table)
    lstf = struct.pack("<II", 7, 0) + b"\xff\xff" * 9 + bytes([1, 0])
    table += struct.pack("<h", 1) + lstf
    at["lvl"] = len(table)
    lvlf = struct.pack("<iB", 1, 0) + bytes(9) + bytes([0]) + struct.pack("<ii", 0, 0) + bytes([0, 0, 0, 0])
    table += lvlf + struct.pack("<H", 2) + "%1".encode("utf-16-le")
    word[pair_offset(73):pair_offset(73) + 8] = struct.pack("<II", at["plflst"], 2 + 28)
    return bytes(word), bytes(table), at


def drawing_group():
    fbse = bytearray(36)
    fbse[0] = fbse[1] = 5
    struct.pack_into("<III", fbse, 20, 28, 1, 4096)

    def record(ver, kind, body):
        return struct.pack("<HHI", ver, kind, len(body)) + bytes(body)
    return record(0x000F, 0xF000, record(0x001F, 0xF001, record(0x0052, 0xF007, fbse)))


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    word, table, at = with_structures("Saved\rtext\x13 PAGE \x141\x15\r")
    seeds["sections-lists.doc"] = doc(word, table)
    w16, t16, _ = with_structures("\u0416\u0417\rcell\x07\x07", wide=True)
    seeds["sections-16bit.doc"] = doc(w16, t16)
    seeds["fcsepx-past.doc"] = doc(word, patched(table, at["plcfsed"] + 8 + 2, 0x7FFFFFF0))
    seeds["sepx-negative.doc"] = doc(patched(word, at["sepx"], 0x8000, 2), table)
    seeds["clst-huge.doc"] = doc(word, patched(table, at["plflst"], 0x7FFF, 2))
    seeds["lvl-sizes-past.doc"] = doc(word, patched(patched(table, at["lvl"] + 24, 0xFF, 1), at["lvl"] + 25, 0xFF, 1))
    group = drawing_group()
    drawn = bytearray(word)
    drawn[pair_offset(50):pair_offset(50) + 8] = struct.pack("<II", len(table), len(group))
    seeds["picture-in-main.doc"] = doc(bytes(drawn), table + group)
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
