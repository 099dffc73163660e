# kelmo-check
"""kelmo dump FILE.doc records against a reading of the table stream with
olefile and struct: for every plain Word 97-2003 file of the corpus, the
font names (SttbfFfn), the DOP's size, default tab stop and the fields of
each edition it holds, the lists (lsid, simple, each level's nfc, start
and number text, the levels after PlfLst or inside it), the overrides
(each LFO's lsid and level overrides), the bookmark, comment-author and
revision-author names, each comment reference's initials and author index,
the comment extras (date and depth) and every story's field characters
equal what kelmo prints, as its table-stream classes read them. Files
kelmo refuses are listed."""

import kelmo_check as kc
kc.need_modules("olefile")
import struct

import olefile

kelmo = kc.kelmo()
corpus = kc.corpus()

FIELD_TABLES = [(16, "PlcffldMom"), (17, "PlcffldHdr"), (18, "PlcffldFtn"), (19, "PlcffldAtn"),
                (48, "PlcffldEdn"), (57, "PlcffldTxbx"), (59, "PlcffldHdrTxbx")]
EDITIONS = [(674, "Dop2007"), (616, "Dop2003"), (594, "Dop2002"), (544, "Dop2000"), (500, "Dop97")]
NAMED = {7: "\\a", 8: "\\b", 9: "\\t", 10: "\\n", 11: "\\v", 12: "\\f", 13: "\\r"}


def quoted(text):
    """A string as kelmo's plain output quotes it."""
    out = []
    for c in text:
        o = ord(c)
        if c == '"':
            out.append('\\"')
        elif c == "\\":
            out.append("\\\\")
        elif o in NAMED:
            out.append(NAMED[o])
        elif o < 0x20 or o == 0x7F or 0x80 <= o <= 0x9F:
            out.append("\\%03o" % o)
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def units(data, at, count):
    return "".join(chr(u) for u in struct.unpack_from("<%dH" % count, data, at)) if count else ""


def to_zero(text):
    return text.split("\0", 1)[0]


def pairs_of(word):
    csw = struct.unpack_from("<H", word, 32)[0]
    at = 34 + 2 * csw
    cslw = struct.unpack_from("<H", word, at)[0]
    at += 2 + 4 * cslw
    count = struct.unpack_from("<H", word, at)[0]
    return [struct.unpack_from("<II", word, at + 2 + 8 * i) for i in range(count)]


def block(table, pairs, index):
    if index >= len(pairs) or not pairs[index][1]:
        return None
    fc, lcb = pairs[index]
    return table[fc:fc + lcb] if fc + lcb <= len(table) else None


def sttb(data):
    """The strings of an STTB, each to its first 0."""
    if not data:
        return []
    extended = data[:2] == b"\xff\xff"
    at = 2 if extended else 0
    count, extra = struct.unpack_from("<HH", data, at)
    at += 4
    out = []
    for _ in range(count):
        if extended:
            cch = struct.unpack_from("<H", data, at)[0]
            out.append(to_zero(units(data, at + 2, cch)))
            at += 2 + 2 * cch
        else:
            cch = data[at]
            out.append(to_zero(data[at + 1:at + 1 + cch].decode("latin-1")))
            at += 1 + cch
        at += extra
    return out


def level(data, at):
    """(nfc, start, number text, end) of the LVL at at."""
    start, nfc = struct.unpack_from("<iB", data, at)
    chpx, papx = data[at + 24], data[at + 25]
    at += 28 + papx + chpx
    cch = struct.unpack_from("<H", data, at)[0]
    text = "".join("%" + str(ord(c) + 1) if ord(c) < 9 else c for c in units(data, at + 2, cch))
    return nfc, start, text, at + 2 + 2 * cch


def dop_editions(dop):
    """The fields of each DOP edition the size holds, as kelmo prints them."""
    if len(dop) < 500:
        return []

    def f(fmt, at):
        return struct.unpack_from("<" + fmt, dop, at)[0]

    lines = ["dop DopBase fFacingPages=%d fAutoHyphen=%d fMirrorMargins=%d nFtn=%d nEdn=%d nRevision=%d cPg=%d "
             "cParas=%d lKeyProtDoc=%d zkSaved=%d" % (f("H", 0) & 1, f("I", 4) >> 12 & 1, f("I", 4) >> 21 & 1,
                                                      f("H", 2) >> 2, f("H", 52) >> 2, f("h", 32), f("h", 46),
                             f("i", 48), f("i", 78), (f("H", 82) >> 12) & 3),
             "dop Dop97 adt=%d lvlDop=%d cchFollowingPunct=%d cchLeadingPunct=%d dxaGrid=%d dyaGrid=%d "
             "iViewBy=%d nfcFtnRef=%d nfcEdnRef=%d hpsZoomFontPag=%d dywDispPag=%d" % (
                 f("H", 88), (f("H", 410) >> 1) & 0xF, f("h", 92), f("h", 94), f("h", 404), f("h", 406),
                 (f("H", 414) >> 2) & 3, f("H", 492), f("H", 494), f("H", 496), f("H", 498))]
    if len(dop) >= 544:
        lines.append("dop Dop2000 istdClickParaType=%d iPixelsPerInch_WebOpt=%d verCompatPre10=%d" % (
            f("H", 502), (f("H", 506) >> 2) & 0x3FF, f("H", 540)))
    if len(dop) >= 594:
        lines.append("dop Dop2002 istdTableDflt=%d verCompat=%d grfFmtFilter=%d cpMinRMText=%d" % (
            f("H", 550), f("H", 552), f("H", 554), f("I", 562)))
    if len(dop) >= 616:
        lines.append("dop Dop2003 iDocProtCur=%d dxaPageLock=%d dyaPageLock=%d pctFontLock=%d "
                     "ilfoMacAtCleanup=%d" % ((f("H", 598) >> 4) & 7, f("I", 600), f("I", 604), f("I", 608),
                                              f("H", 614)))
    if len(dop) >= 674:
        lines.append("dop Dop2007 ssm=%d ftcMath=%d dxaLeftMargin=%d dxaRightMargin=%d dxaIndentWrapped=%d" % (
            (f("I", 620) >> 5) & 0xF, f("H", 644), f("I", 646), f("I", 650), f("I", 670)))
    return lines


def expected(word, table):
    """The lines of `dump records` this reading gives, by section."""
    pairs = pairs_of(word)
    out = {}
    fonts = block(table, pairs, 15)
    lines = []
    if fonts:
        count = struct.unpack_from("<H", fonts, 0)[0]
        at = 4
        for i in range(count):
            cb = fonts[at]
            lines.append("font %d %s" % (i, quoted(to_zero(units(fonts, at + 40, (cb - 39) // 2)))))
            at += 1 + cb
    out["fonts"] = lines
    dop = block(table, pairs, 31)
    out["dop"] = [] if not dop else ["dop edition=%s size=%d dxaTab=%d" % (
        next((n for s, n in EDITIONS if len(dop) >= s), "older than Dop97"), len(dop),
        struct.unpack_from("<H", dop, 10)[0] if len(dop) >= 12 else 0)] + dop_editions(dop)
    lines = []
    lists = block(table, pairs, 73)
    if lists:
        fc, lcb = pairs[73]
        count = struct.unpack_from("<h", lists, 0)[0]
        # The levels follow the LSTFs: inside lcb when it counts them.
        at = fc + 2 + 28 * count
        for i in range(count):
            lsid = struct.unpack_from("<I", lists, 2 + 28 * i)[0]
            simple = lists[2 + 28 * i + 26] & 1
            lines.append("list lsid=%d simple=%d" % (lsid, simple))
            for n in range(1 if simple else 9):
                nfc, start, text, at = level(table, at)
                lines.append("level %d nfc=%d start=%d text=%s" % (n, nfc, start, quoted(text)))
    out["lists"] = lines
    lines = []
    lfo = block(table, pairs, 74)
    if lfo:
        count = struct.unpack_from("<I", lfo, 0)[0]
        at = 4 + 16 * count
        for i in range(count):
            lsid, clfolvl = struct.unpack_from("<I", lfo, 4 + 16 * i)[0], lfo[4 + 16 * i + 12]
            line = "override lsid=%d" % lsid
            at += 4
            for _ in range(clfolvl):
                start, flags = struct.unpack_from("<iI", lfo, at)
                at += 8
                line += " level=%d" % (flags & 0x0F) + (" start=%d" % start if flags & 0x10 else "") + \
                    (" lvl" if flags & 0x20 else "")
                if flags & 0x20:
                    at = level(lfo, at)[3]
            lines.append(line)
    out["overrides"] = lines
    out["bookmarks"] = ["bookmark " + quoted(n) for n in sttb(block(table, pairs, 21))]
    lines = []
    owners = block(table, pairs, 36)
    at = 0
    while owners and at + 2 <= len(owners):
        cch = struct.unpack_from("<H", owners, at)[0]
        lines.append("author " + quoted(units(owners, at + 2, cch)))
        at += 2 + 2 * cch
    out["comment authors"] = lines
    lines = []
    refs = block(table, pairs, 4)
    if refs:
        count = (len(refs) - 4) // 34
        for i in range(count):
            at = 4 * (count + 1) + 30 * i
            cch = min(struct.unpack_from("<H", refs, at)[0], 9)
            lines.append("comment initials=%s author=%d" % (quoted(units(refs, at + 2, cch)),
                                                             struct.unpack_from("<H", refs, at + 20)[0]))
    out["comment references"] = lines
    extra = block(table, pairs, 112) or b""
    out["comment extras"] = ["extra dttm=0x%08x depth=%d" % struct.unpack_from("<I2xI", extra, 18 * i)
                             for i in range(len(extra) // 18)]
    out["revision authors"] = ["author " + quoted(n) for n in sttb(block(table, pairs, 51))]
    lines = []
    for index, name in FIELD_TABLES:
        plc = block(table, pairs, index)
        if not plc or len(plc) < 10:
            continue
        count = (len(plc) - 4) // 6
        cps = struct.unpack_from("<%dI" % count, plc, 0)
        marks = [plc[4 * (count + 1) + 2 * i] & 0x1F for i in range(count)]
        lines.append("fields %s " % name + " ".join("%d:%d" % (cp, ch) for cp, ch in zip(cps, marks)))
    out["field marks"] = lines
    return out


def printed(text):
    out, section = {}, None
    for line in kc.lines(text):
        if line.startswith("# "):
            section = line[2:]
            out[section] = []
        elif section is not None:
            out[section].append(line.strip())
    return out


rows = [r for r in kc.rows(corpus) if r["format"] == "doc" and r["encrypted"] != "yes"
        and not kc.holds_workbook(kc.file_path(corpus, r))]
results = kc.batch(kelmo, [["dump", kc.file_path(corpus, r), "records"] for r in rows])
bad, refused, compared, counted = [], [], 0, {}
for row, result in zip(rows, results):
    rel = row["path"]
    if result.returncode != 0:
        refused.append("%s: %s" % (rel, result.stderr.decode("utf-8", "replace").strip()))
        continue
    with olefile.OleFileIO(kc.file_path(corpus, row)) as ole:
        word = ole.openstream("WordDocument").read()
        name = "1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table"
        table = ole.openstream(name).read()
    try:
        want = expected(word, table)
    except (struct.error, IndexError) as e:
        # A structure this reading cannot follow: kelmo keeps it as bytes.
        print("not read here: %s (%s)" % (rel, e))
        continue
    got = printed(result.stdout)
    compared += 1
    for section, lines in want.items():
        counted[section] = counted.get(section, 0) + len(lines)
    for section, lines in want.items():
        if got.get(section, []) != lines:
            first = next((i for i, (a, b) in enumerate(zip(lines, got.get(section, []))) if a != b),
                         min(len(lines), len(got.get(section, []))))
            bad.append("%s: %s differ at %d: %r vs kelmo's %r" % (
                rel, section, first, lines[first] if first < len(lines) else None,
                got.get(section, [])[first] if first < len(got.get(section, [])) else None))
print("lines compared by section: " + ", ".join("%s %d" % kv for kv in sorted(counted.items())))
for line in refused:
    print("refused: " + line)
for line in bad:
    print("FAIL " + line)
kc.compared(compared, "DOC files' table-stream structures", len(bad))
