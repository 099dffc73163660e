"""Writes the seeds of fuzz_xls_records into fuzz/seeds/fuzz_xls_records/:
one valid body of each record class, and the hostile cases (multi-cell
records without cells, an Index whose first row passes its last, palettes
with negative or oversized counts, a range list whose count passes its
body, a PhoneticInfo with a Continue record shorter than nothing and one
split over Continue records, a BIFF5 XF read as BIFF8). Run from the
repository root with /usr/bin/python3."""
import os
import struct

OUT = os.path.join("fuzz", "seeds", "fuzz_xls_records")


def seed(name, number, body, after=b"", biff5=False):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(struct.pack("<HBH", number, 1 if biff5 else 0, len(body)) + body + after)


def h(text):
    return bytes.fromhex(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    seed("blank", 0x0201, h("010002000f00"))
    seed("boolerr", 0x0205, h("010002000f000701"))
    seed("number", 0x0203, h("010002000f000000000000f03f"))
    seed("rk", 0x027E, h("010002000f0016000000"))
    seed("labelsst", 0x00FD, h("010002000f0005000000"))
    seed("mulrk", 0x00BD, h("010003000f00160000001000020000000400"))
    seed("mulrk-empty", 0x00BD, h("010000000000"))
    seed("mulblank-backwards", 0x00BE, h("020009000f000100"))
    seed("formula", 0x0006, h("010002000f0000000000f03f00000000000" "01e0500"))
    seed("array", 0x0221, h("000001000001000000000000" "1e0100"))
    seed("shrfmla", 0x04BC, h("0000090000 00aa0a1e0100".replace(" ", "")))
    seed("table", 0x0236, h("030004000102040005000100060002000000"))
    seed("row", 0x0208, h("0000000000002c010000000047 01ff0f".replace(" ", "")))
    seed("colinfo", 0x007D, h("00000300000 90f0001070000".replace(" ", "")))
    seed("index-backwards", 0x020B, h("00000000" "ffff0000" "05000000" "00000000"))
    seed("xf", 0x00E0, h("0500a4000100212d81fc1234c5a2123456f841c1"))
    seed("xf-biff5", 0x00E0, h("00000000010020000000000000000000"), biff5=True)
    seed("xfcrc", 0x087C, h("7c080500000000000000000000001000 78563412".replace(" ", "")))
    seed("font", 0x0031, h("c8000000080090010000000201000500") + b"Arial")
    seed("format", 0x041E, h("a40003000030 2e30".replace(" ", "")))
    seed("palette", 0x0092, h("0200010203000405 0600".replace(" ", "")))
    seed("palette-negative", 0x0092, h("ffff01020300"))
    seed("palette-past", 0x0092, h("ff7f01020300"))
    seed("bof", 0x0809, h("00061000ec15cd07c1c0000006030000"))
    seed("boundsheet", 0x0085, h("1020000002000201 41004200".replace(" ", "")))
    seed("window1", 0x003D, h("0000000000641c39380000000000 0100f401".replace(" ", "")))
    seed("rrtabid", 0x013D, h("010002000300"))
    seed("compat12", 0x088C, h("8c080000000000000000000000000100"))
    seed("phonetic", 0x00EF, h("00000100" "0200" "0000000001000000" "0000020002000000"))
    seed("phonetic-sqref-past", 0x00EF, h("00000100" "ffff" "0000000001000000"))
    seed("phonetic-continued", 0x00EF, h("00000100" "0200" "0000000001000000"),
         after=h("3c00 0000".replace(" ", "")) + h("3c000800" "0000020002000000"))
    seed("dimensions", 0x0200, h("0000000005000000000003000000"))
    seed("defaultrowheight", 0x0225, h("f2004001"))


main()
