"""Writes the seed files of fuzz_doc_open into fuzz/seeds/fuzz_doc_open/:
a small DOC file built here (8-bit and 16-bit text, a table row, a field),
the body of each table-stream structure with a class (its first byte picks
the class: fonts, DOP, lists, overrides, comment authors and extras, string
tables, comment, bookmark and field position tables, the saved selection,
the revision threading and the list-style records),
one copy per broken field (pieces past the stream or at fc 0, CPs that do
not ascend, lengths of 4 GB, crun 255, a body past its page, page numbers
past the stream, huge FIB counts), and two small files of the corpus. Run
from the repository root with /usr/bin/python3; the corpus files come from
$KELMO_SHARED_DIR/corpus (../shared/corpus by default)."""
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.join("tests", "readers"))
from cfb_build import build_cfb  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_doc_open")
TEXT_FC = 1024
CORPUS_SEEDS = ["poi/document/page-break.doc", "poi/document/endingnote.doc"]


def pair_offset(index):
    return 154 + 8 * index


def build(text, wide=False, row_end=False):
    """Returns (word, table, layout) of a one-piece DOC file."""
    width = 2 if wide else 1
    encoded = text.encode("utf-16-le") if wide else text.encode("latin-1")
    end = TEXT_FC + len(encoded)
    page = (end + 511) // 512
    layout = {"chpx_page": page, "papx_page": page + 1}
    # Table stream: Clx, then the two bin tables.
    fc = TEXT_FC * 2 | 0x40000000 if not wide else TEXT_FC
    plcpcd = struct.pack("<II", 0, len(text)) + struct.pack("<HIH", 0, fc, 0)
    clx = b"\x02" + struct.pack("<I", len(plcpcd)) + plcpcd
    layout["clx"] = 0
    table = bytearray(clx)
    layout["chpx_bins"] = len(table)
    table += struct.pack("<III", TEXT_FC, end, page)
    layout["papx_bins"] = len(table)
    table += struct.pack("<III", TEXT_FC, end, page + 1)
    pairs = [(0, 0)] * 93
    pairs[33] = (0, len(clx))
    pairs[12] = (layout["chpx_bins"], 12)
    pairs[13] = (layout["papx_bins"], 12)
    # FIB.
    base = struct.pack("<HHHHhHHiBBHHII", 0xA5EC, 193, 0, 1033, 0, 0x1200, 191, 0, 0, 0, 0, 0, 0, 0)
    rgw = struct.pack("<H", 14) + b"\0" * 28
    lw = [0] * 22
    lw[3] = len(text)
    rglw = struct.pack("<H", 22) + struct.pack("<22i", *lw)
    blob = struct.pack("<H", 93) + b"".join(struct.pack("<II", *p) for p in pairs) + struct.pack("<H", 0)
    fib = base + rgw + rglw + blob
    word = bytearray(fib.ljust(TEXT_FC, b"\0") + encoded)
    word += b"\0" * (page * 512 - len(word))
    # Character page: one bold run over everything.
    chpx = bytearray(512)
    struct.pack_into("<II", chpx, 0, TEXT_FC, end)
    chpx[8] = 254  # body at 508
    chpx[508:512] = bytes([3, 0x35, 0x08, 1])
    chpx[511] = 1
    # The body (cb 3, bold) ends at 511 where crun sits: move it down.
    chpx[8] = 253
    chpx[506:510] = bytes([3, 0x35, 0x08, 1])
    chpx[510] = 0
    chpx[511] = 1
    word += chpx
    # Paragraph page: one PAPX per paragraph, istd 0.
    marks = [i for i, c in enumerate(text) if c in "\r\x07\x0c"] or [len(text) - 1]
    papx = bytearray(512)
    starts = [0] + [m + 1 for m in marks[:-1]]
    runs = len(marks)
    for i, s in enumerate(starts):
        struct.pack_into("<I", papx, 4 * i, TEXT_FC + s * width)
    struct.pack_into("<I", papx, 4 * runs, TEXT_FC + (marks[-1] + 1) * width)
    plain_at = 500  # cb 1, istd: 2 * 1 - 1 = 1 byte... use cb 0, cb' 1
    papx[plain_at:plain_at + 4] = bytes([0, 1, 0, 0])
    ttp_at = 490
    papx[ttp_at:ttp_at + 6] = bytes([0, 3, 0, 0, 0x17, 0x24])
    papx[ttp_at + 6] = 1
    for i in range(runs):
        at = 4 * (runs + 1) + 13 * i
        papx[at] = (ttp_at if row_end and i == runs - 1 else plain_at) // 2
    papx[511] = runs
    word += papx
    return bytes(word), bytes(table), layout


def doc(word, table):
    return build_cfb([("WordDocument", word), ("1Table", table)])


def patched(data, at, value, size=4):
    data = bytearray(data)
    data[at:at + size] = value.to_bytes(size, "little")
    return bytes(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    word, table, layout = build("Hello\rworld\x13 PAGE \x141\x15\r")
    seeds["plain-8bit.doc"] = doc(word, table)
    w16, t16, _ = build("\u0416\u0417\rcell\x07\x07", wide=True, row_end=True)
    seeds["plain-16bit-row.doc"] = doc(w16, t16)
    pcd_fc = layout["clx"] + 5 + 8 + 2
    seeds["piece-past-stream.doc"] = doc(word, patched(table, pcd_fc, 0x40000000 | (0x100000 << 1)))
    seeds["piece-at-fc0.doc"] = doc(word, patched(table, pcd_fc, 0x40000000))
    seeds["cps-not-ascending.doc"] = doc(word, patched(patched(table, 5, 9), 9, 0))
    seeds["clx-lcb-4gb.doc"] = doc(patched(word, pair_offset(33) + 4, 0xFFFFFFFF), table)
    seeds["bin-lcb-4gb.doc"] = doc(patched(word, pair_offset(12) + 4, 0xFFFFFFFF), table)
    seeds["page-number-past.doc"] = doc(word, patched(table, layout["chpx_bins"] + 8, 0x3FFFFF))
    crun = bytearray(word)
    crun[layout["chpx_page"] * 512 + 511] = 255
    seeds["crun-255.doc"] = doc(bytes(crun), table)
    body = bytearray(word)
    body[layout["chpx_page"] * 512 + 8] = 255
    body[layout["chpx_page"] * 512 + 510] = 200
    seeds["body-past-page.doc"] = doc(bytes(body), table)
    seeds["cbrgfclcb-huge.doc"] = doc(patched(word, 152, 0xFFFF, 2), table)
    seeds["csw-huge.doc"] = doc(patched(word, 32, 0xFFFF, 2), table)
    seeds["table-missing.doc"] = build_cfb([("WordDocument", word), ("0Table", table)])
    seeds["main-and-worddocument.doc"] = build_cfb([("Main", word), ("WordDocument", w16), ("1Table", table)])
    seeds.update(structure_seeds())
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join("..", "shared")), "corpus")
    for path in CORPUS_SEEDS:
        source = os.path.join(corpus, path)
        if os.path.exists(source):
            shutil.copyfile(source, os.path.join(OUT, "corpus-" + os.path.basename(path)))
    print("wrote %d seeds to %s" % (len(os.listdir(OUT)), OUT))


def structure_seeds():
    """One valid body per class, its selector byte first (the order of
    kStructurePairs in fuzz_doc_open.cpp)."""
    def u16s(text):
        return text.encode("utf-16-le")
    ffn = bytes([39 + 12, 0x16]) + struct.pack("<H", 400) + bytes([0, 0, 2]) + bytes(33) + u16s("Arial\0")
    lstf = struct.pack("<II", 7, 1) + struct.pack("<9H", *[0x0FFF] * 9) + bytes([1, 0])
    papx = bytes([0x0F, 0x84, 0xD0, 0x02])
    lvl = struct.pack("<iBB", 1, 23, 0x10) + bytes(10) + struct.pack("<iI", 360, 0) + bytes([0, len(papx), 0, 0]) \
        + papx + struct.pack("<H", 1) + u16s("\uf0b7")
    lfo = struct.pack("<IIIBBBB", 7, 0, 0, 1, 0, 0, 0)
    bodies = [
        struct.pack("<HH", 1, 0) + ffn,
        bytes(range(256)) * 2 + bytes(32),
        struct.pack("<h", 1) + lstf + lvl,
        struct.pack("<I", 1) + lfo + struct.pack("<IiI", 0xFFFFFFFF, 3, 0x33) + lvl,
        struct.pack("<H", 2) + u16s("Jo") + struct.pack("<H", 0) ,
        struct.pack("<IHIII", 0x86931A51, 0, 0, 0, 2) * 2,
        struct.pack("<HHH", 0xFFFF, 1, 0) + struct.pack("<H", 2) + u16s("_a"),
        struct.pack("<HHH", 0xFFFF, 1, 10) + struct.pack("<H", 1) + u16s("a") + struct.pack("<HII", 0x100, 1, 0),
        struct.pack("<HHH", 0xFFFF, 1, 0) + struct.pack("<H", 3) + u16s("Ann"),
        struct.pack("<HHH", 0xFFFF, 1, 0) + struct.pack("<H", 0),
        struct.pack("<II", 4, 9) + struct.pack("<H", 2) + u16s("AB") + bytes(14) + struct.pack("<HHHi", 0, 0, 0, 1),
        struct.pack("<IIHH", 1, 5, 0, 0xC385),
        struct.pack("<II", 2, 6),
        struct.pack("<IIIBBBB", 1, 4, 8, 0x13, 0x21, 0x15, 0x80),
        struct.pack("<HHIIIIIHHIhh", 0x8001, 0x0205, 3, 9, 0, 0, 3, 15, 0, 9, -10, 40),
        struct.pack("<HHH", 0xFFFF, 1, 8) + struct.pack("<H", 1) + u16s("m") + struct.pack("<IHh", 0x86931A51, 0, 1)
        + struct.pack("<HHH", 0xFFFF, 0, 0) + struct.pack("<HHH", 0xFFFF, 1, 2) + struct.pack("<H", 1) + u16s("a")
        + struct.pack("<h", 0),
        struct.pack("<IIiHHHH", 20, 6, 2, 0, 0x000C, 1, 0x100C) + struct.pack("<IIH", 10, 3, 7),
    ]
    return {"struct-%02d.bin" % i: bytes([i]) + body for i, body in enumerate(bodies)}


if __name__ == "__main__":
    main()
