"""Writes the seeds of fuzz_officeart into fuzz/seeds/fuzz_officeart/: the
smallest drawing groups and drawings of a few corpus files (found as
tests/readers/officeart_olefile.py finds them) and hostile records built
here. Run from the repository root with /usr/bin/python3; KELMO_SHARED_DIR
names the shared folder (default ../shared)."""
import os
import struct
import sys

sys.path.insert(0, os.path.join("tests", "readers"))
import olefile  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_officeart")
SHARED = os.environ.get("KELMO_SHARED_DIR", os.path.join("..", "shared"))
SOURCES = [("poi/document/vector_image.doc", "doc"), ("poi/slideshow/38256.ppt", "ppt"),
           ("poi/spreadsheet/dg-text.xls", "xls")]


def rec(ver, inst, rtype, body, length=None):
    return struct.pack("<HHI", (inst << 4) | ver, rtype, len(body) if length is None else length) + body


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def corpus_seeds():
    path = os.path.join("tests", "readers", "officeart_olefile.py")
    source = open(path).read().replace("\nmain()\n", "\n")
    walk = {"__name__": "walk"}
    exec(compile(source, path, "exec"), walk)
    for path, fmt in SOURCES:
        ole = olefile.OleFileIO(os.path.join(SHARED, "corpus", path))
        blocks = {"doc": walk["doc_blocks"], "ppt": walk["ppt_blocks"], "xls": walk["xls_blocks"]}[fmt](ole)
        ole.close()
        groups = sorted((b for b in blocks if b[0] == "drawing-group"), key=lambda b: len(b[2]))
        drawings = sorted((b for b in blocks if b[0] == "drawing"), key=lambda b: len(b[2]))
        base = os.path.splitext(os.path.basename(path))[0]
        for kind, chosen in (("group", groups[:1]), ("drawing", drawings[:1])):
            for _, _, data in chosen:
                write("%s_%s.bin" % (base, kind), data)


def hostile_seeds():
    fsp = rec(2, 1, 0xF00A, struct.pack("<II", 1025, 0xA00))
    shape = rec(15, 0, 0xF004, fsp + rec(3, 1, 0xF00B, struct.pack("<HI", 0x7F, 1)))
    fdg = rec(0, 1, 0xF008, struct.pack("<II", 1, 1025))
    write("huge_unknown.bin", rec(15, 0, 0xF000, rec(0, 0, 0xF0AA, b"\0" * 4, 0xFFFFFFF0)))
    nested = shape
    for _ in range(200):
        nested = rec(15, 0, 0xF003, nested)
    write("nested_groups.bin", rec(15, 0, 0xF002, fdg + nested))
    write("fopt_count.bin", rec(15, 0, 0xF000, rec(3, 0xFFF, 0xF00B, b"\0" * 6)))
    write("complex_past_block.bin",
          rec(15, 0, 0xF000, rec(3, 1, 0xF00B, struct.pack("<HI", 0x8145, 100) + b"abc")))
    write("fdgg_cidcl.bin", rec(15, 0, 0xF000, rec(0, 0, 0xF006, struct.pack("<IIII", 1024, 0xFFFFFFFF, 1, 1))))
    write("short_blip.bin", rec(15, 0, 0xF000, rec(15, 1, 0xF001, rec(0, 0x46A, 0xF01D, b"\0" * 10))))
    write("bare_blip_entry.bin",
          rec(15, 0, 0xF000, rec(15, 1, 0xF001, rec(0, 0x6E0, 0xF01E, b"\1" * 16 + b"\xff\x89PNG"))))
    write("solver_count.bin", rec(15, 0, 0xF002, fdg + rec(15, 5, 0xF005, rec(0, 0, 0xF017, struct.pack("<II", 1, 2)))))
    write("deleted_shape.bin", rec(15, 0, 0xF002, fdg + rec(15, 0, 0xF003, shape) + shape))


def main():
    os.makedirs(OUT, exist_ok=True)
    corpus_seeds()
    hostile_seeds()


main()
