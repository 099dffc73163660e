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
    # Sheet records.
    seed("mergecells", 0x00E5, h("0200" "0000010000000200" "0400050003000400"))
    seed("mergecells-count-past", 0x00E5, h("ffff" "0000010000000200"))
    seed("hlink", 0x01B8, h("0200020001000100" "d0c9ea79f9bace118c8200aa004ba90b" "02000000"))
    seed("hlink-short", 0x01B8, h("0200020001000100" "d0c9ea79f9bace118c8200aa00"))
    seed("hlinktooltip", 0x0800, h("0008" "0100010002000200" "41000000"))
    seed("note", 0x001C, h("0400020000000100" "0300" "00" "414243" "00"))
    seed("note-author-past", 0x001C, h("0400020000000100" "ff7f" "01" "4100"))
    seed("cellwatch", 0x086C, h("6c080100" "0100010002000200" "00000000"))
    seed("window2", 0x023E, h("b606000000004000000000000000000000 00".replace(" ", "")))
    seed("window2-chart", 0x023E, h("b6060000000040000000"))
    seed("pane", 0x0041, h("00000200020000000200"))
    seed("selection", 0x001D, h("03010001000000" "0200" "010001000101" "020003000202"))
    seed("selection-count-past", 0x001D, h("03010001000000" "0900" "010001000101"))
    seed("wsbool", 0x0081, h("c104"))
    seed("sheetext", 0x0862, h("620800000000000000000000" "14000000" "0a000000"))
    seed("sheetext-colour", 0x0862, h("620800000000000000000000" "28000000" "0a000000" "7f010000"
                                      "02000000123456ff0000000000000000"))
    seed("sheetext-cb-past", 0x0862, h("620800000000000000000000" "28000000" "0a000000"))
    seed("feathdr-protection", 0x0867, h("670800000000000000000000" "0200" "01" "ffffffff" "03440000"))
    seed("feathdr-no-options", 0x0867, h("670800000000000000000000" "0200" "01" "00000000"))
    seed("feathdr-other", 0x0867, h("670800000000000000000000" "0300" "01" "04000000" "0a0b0c0d"))
    # Conditional formats and their differential formats.
    rng = "0200040001000200"
    head = "7a080100" + rng
    tmpl = "020100000010" + "00" * 16
    seed("condfmt", 0x01B0, h("02000200" + rng + "0100" + rng))
    seed("cf-formula-pattern", 0x01B1, h("020003000000" "000000200000" "11223344" "1e0500"))
    seed("cf-user-format", 0x01B1, h("010100000000" "000000020100" "08000300" "00" "302e30"))
    seed("cf-font", 0x01B1, h("010100000000" "000000040000" "05" "00" "417269616c" + "00" * 57
                              + "c8000000020000" "00bc020000010000" "00" + "00" * 38))
    seed("cf-font-name-past", 0x01B1, h("010100000000" "000000040000" "ff01" + "41" * 116))
    seed("condfmt12", 0x0879, h("79080100" + rng + "02000200" + rng + "0100" + rng))
    seed("cf12-scale", 0x087A, h(head + "030000000000" "00000000" "0000" "0000" + tmpl + "000000020203"
                                 "020000" + "00" * 8 + "030000" + "00" * 8 + "00" * 8 + "02000000123456ff"
                                 + "00" * 8 + "00" * 8 + "02000000123456ff" + "00" * 8))
    seed("cf12-databar", 0x087A, h(head + "040000000000" "00000000" "0000" "0000" + tmpl + "000000020a5a"
                                   "02000000123456ff" + "00" * 8 + "010000" + "00" * 8 + "0303001e0500"))
    seed("cf12-icons-count-past", 0x087A, h(head + "060000000000" "00000000" "0000" "0000" + tmpl + "000000ff0100"))
    seed("cf12-cbdxf-past", 0x087A, h(head + "010300000000" "ffff0000" "000000000000" "0000" + tmpl))
    seed("cfex", 0x087B, h("7b080100" + rng + "01000000" "0100" "aabbcc"))
    # Names and external references.
    seed("lbl", 0x0018, h("000000050700000001000000000000" "4172656131" "3b00000100 0200".replace(" ", "")))
    seed("lbl-name-past", 0x0018, h("0000000500000000000000000000" "00414243"))
    seed("supbook", 0x01AE, h("01000500" "00622e786c73" "0200004131"))
    seed("supbook-self", 0x01AE, h("02000104"))
    seed("externsheet", 0x0017, h("0300" "000000000000" "000001000100"))
    seed("externsheet-short", 0x0017, h("07"))
    seed("externname", 0x0023, h("0000" "00000000" "0300414243" "02001c17"))
    # Extended cell formats: a colour, a property of an unknown type with
    # value bytes, and a gradient whose stop count passes the body.
    seed("xfext", 0x087D, h("7d0800000000000000000000" "00000f000000" "0200"
                            "04001400020000001234 56ff0000000000000000".replace(" ", "")
                            + "0e00050002"))
    seed("xfext-unknown-type", 0x087D, h("7d0800000000000000000000" "00000f000000" "0200" "14000800aabbccdd"
                                         "04001400020000001234 56ff0000000000000000".replace(" ", "")))
    seed("xfext-stops-past", 0x087D, h("7d0800000000000000000000" "00000f000000" "0100" "06003400"
                                       + "00" * 44 + "ffffffff"))
    # Kept records: a validation rule and its DVal, a chart data reference,
    # a pivot view and its extra properties, a scenario, a consolidation
    # source, an SXAddl; and their counts past the body.
    seed("dval", 0x01B2, h("040010000000200000 00ffffffff03000000".replace(" ", "")))
    seed("dv", 0x01BE, h("01000c00" "01000054" "01000000" "0200004869" "01000000"
                         "030000001e0100" "0500000024090000 00".replace(" ", "") + "0100020004000100 0100".replace(" ", "")))
    seed("dv-formula-past", 0x01BE, h("01000000" "01000000" "01000000" "01000000" "01000000" "ffff00001e0100"))
    seed("brai", 0x1051, h("010200000000" "0b00" "3b0000010008000100 0100".replace(" ", "")))
    seed("sxview", 0x00B0, h("0400090000000200" "050006000100" "0000000002000000" "0300010000000100"
                             "010005000100 0b020000 05000400".replace(" ", "") + "0053616c6573" "0044617461"))
    seed("sxex-fffe", 0x00F1, h("0000feffffffffff000002000100" "00024f00" "ffffffffffff" "004142"))
    seed("scenario", 0x00AF, h("02000200030004" "004c6f77" "0400004361 6c63".replace(" ", "")
                               + "01000d0002000d00" "0100003501000036" "00000000"))
    seed("scenario-cref-past", 0x00AF, h("ffff000001000000410100 0d00".replace(" ", "")))
    seed("dconref", 0x0051, h("00000c000002" "0500" "000244617461" "00"))
    seed("sxaddl", 0x0864, h("6408000000 01ffff".replace(" ", "")))


main()
