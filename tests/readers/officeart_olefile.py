# kelmo-check
"""Compares `kelmo dump FILE officeart` with an independent walk of the
same OfficeArt records: olefile finds the streams, and the records are
read here from MS-ODRAW (with the DggInfo pair of the MS-DOC FIB, the
PowerPoint Document record tree of MS-PPT and the drawing records of
MS-XLS), not from our code. Every plain DOC, PPT and XLS of the corpus;
files the corpus calls malformed are left out. Children are listed in the
order MS-ODRAW gives a container's parts, records it does not name there
after them. The view's `picture N` lines are the picture registry read
from the delay stream, not records: they are left out here (the PPT ones
are checked against LibreOffice's media by ppt_pictures_checks), and so
are a DOC shape's `object` lines (doc_officeart_objects checks them) and
its anchors and picture characters (doc_officeart_anchors checks them).
"""

import kelmo_check as kc
kc.need_modules("olefile")
import struct

import olefile

CONTAINERS_DGG = [0xF006, 0xF001, 0xF00B, 0xF122, 0xF11A, 0xF11E]
SHAPE_PARTS = [0xF009, 0xF00A, 0xF11D, 0xF00B, 0xF121, 0xF122, 0xF00F, 0xF010, 0xF011, 0xF00D]
BLIPS = {0xF01A: ("EMF", 0x3D5, False, True), 0xF01B: ("WMF", 0x217, False, True),
         0xF01C: ("PICT", 0x543, True, False), 0xF01D: ("JPEG", (0x46B, 0x6E3), True, False),
         0xF02A: ("JPEG", (0x46B, 0x6E3), True, False), 0xF01E: ("PNG", 0x6E1, True, False),
         0xF01F: ("DIB", 0x7A9, True, False), 0xF029: ("TIFF", 0x6E5, True, False)}
FSP_FLAGS = ["fGroup", "fChild", "fPatriarch", "fDeleted", "fOleShape", "fHaveMaster", "fFlipH", "fFlipV",
             "fConnector", "fHaveAnchor", "fBackground", "fHaveSpt"]
FIXED = {0xF009: ("OfficeArtFSPGR", ["xLeft", "yTop", "xRight", "yBottom"], "<iiii"),
         0xF00F: ("OfficeArtChildAnchor", ["xLeft", "yTop", "xRight", "yBottom"], "<iiii"),
         0xF017: ("OfficeArtFCalloutRule", ["ruid", "spid"], "<II"),
         0xF014: ("OfficeArtFArcRule", ["ruid", "spid"], "<II"),
         0xF012: ("OfficeArtFConnectorRule", ["ruid", "spidA", "spidB", "spidC", "cptiA", "cptiB"], "<IIIIII")}
TABLES = {0xF00B: "OfficeArtFOPT", 0xF121: "OfficeArtSecondaryFOPT", 0xF122: "OfficeArtTertiaryFOPT"}


class Rec:
    def __init__(self, data, at):
        word, self.type, self.len = struct.unpack_from("<HHI", data, at)
        self.ver, self.inst = word & 0xF, word >> 4
        self.body = data[at + 8:at + 8 + self.len]
        self.end = at + 8 + self.len
        if self.end > len(data):
            raise ValueError("record past its holder at %d" % at)


def records(data):
    out, at = [], 0
    while at < len(data):
        r = Rec(data, at)
        out.append(r)
        at = r.end
    return out


def head(name, r, level, fields=""):
    return ["%s%s 0x%04X %d %d %d%s" % ("  " * level, name, r.type, r.ver, r.inst, r.len, fields)]


def table(r, level):
    entries, fields = r.inst, ""
    for i in range(entries):
        word, value = struct.unpack_from("<HI", r.body, 6 * i)
        fields += (" 0x%04X=[%d]" if word & 0x8000 else " 0x%04X=%d") % (word, value)
    return head(TABLES[r.type], r, level, fields)


def blip(r, level, name=None):
    kind, uid2, tag, meta = BLIPS.get(r.type, ("generic", None, True, False))
    if name == "OfficeArtBlip":
        kind, uid2, tag, meta = "generic", None, True, False
    two = r.inst in (uid2 if isinstance(uid2, tuple) else (uid2,))
    fixed = 16 + (16 if two else 0) + (1 if tag else 0) + (34 if meta else 0)
    cls = name or ("OfficeArtBlip" + kind)
    return head(cls, r, level, " kind=%s bytes=%d" % (kind, r.len - fixed))


def store(r, level):
    lines = head("OfficeArtBStoreContainer", r, level)
    data, at = r.body, 0
    while at < len(data):
        e = Rec(data, at)
        if e.type == 0xF007:
            b = e.body
            win, mac = b[0], b[1]
            size, cref, delay = struct.unpack_from("<III", b, 20)
            cb_name = b[33]
            lines += head("OfficeArtFBSE", e, level + 1,
                          " kind=%d/%d size=%d cRef=%d foDelay=%d" % (win, mac, size, cref, delay))
            at += 8 + 36 + cb_name
            # An embedded BLIP of a known kind that fits in the entry is
            # its; anything else is the store's next entry.
            if 36 + cb_name < e.len and e.end - at >= 8:
                inner = Rec(data, at)
                if inner.type in BLIPS and inner.end <= e.end:
                    lines += blip(inner, level + 2)
                    at = inner.end
            continue
        lines += blip(e, level + 1, "OfficeArtBlip")
        at = e.end
    return lines


def colors(name, r, level):
    return head(name, r, level, " colors=%d" % (r.len // 4))


def unknown(r, level):
    return head("OfficeArtUnknownRecord", r, level)


def ordered(children, order):
    known = sorted((c for c in children if c.type in order), key=lambda c: order.index(c.type))
    # A later part of the same kind replaces an earlier one.
    seen, kept = {}, []
    for c in known:
        seen[c.type] = c
    for c in known:
        if seen[c.type] is c:
            kept.append(c)
    return kept, [c for c in children if c.type not in order]


def drawing_group(r, level=0):
    lines = head("OfficeArtDggContainer", r, level)
    known, others = ordered(records(r.body), CONTAINERS_DGG)
    for c in known:
        if c.type == 0xF006:
            spid_max, cidcl, csp, cdg = struct.unpack_from("<IIII", c.body, 0)
            lines += head("OfficeArtFDGGBlock", c, level + 1,
                          " spidMax=%d cidcl=%d cspSaved=%d cdgSaved=%d" % (spid_max, cidcl, csp, cdg))
        elif c.type == 0xF001:
            lines += store(c, level + 1)
        elif c.type in TABLES:
            lines += table(c, level + 1)
        elif c.type == 0xF11A:
            lines += colors("OfficeArtColorMRUContainer", c, level + 1)
        else:
            lines += colors("OfficeArtSplitMenuColorContainer", c, level + 1)
    for c in others:
        lines += unknown(c, level + 1)
    return lines


def shape(r, level):
    lines = head("OfficeArtSpContainer", r, level)
    known, others = ordered(records(r.body), SHAPE_PARTS)
    for c in known:
        if c.type in FIXED:
            name, names, form = FIXED[c.type]
            values = struct.unpack_from(form, c.body, 0)
            lines += head(name, c, level + 1, "".join(" %s=%d" % nv for nv in zip(names, values)))
        elif c.type == 0xF00A:
            spid, flags = struct.unpack_from("<II", c.body, 0)
            names = "".join(" " + n for i, n in enumerate(FSP_FLAGS) if flags & (1 << i))
            lines += head("OfficeArtFSP", c, level + 1, " spid=%d%s" % (spid, names))
        elif c.type == 0xF11D:
            (value,) = struct.unpack_from("<I", c.body, 0)
            lines += head("OfficeArtFPSPL", c, level + 1,
                          " spid=%d%s" % (value & 0x3FFFFFFF, " fLast" if value >> 31 else ""))
        elif c.type in TABLES:
            lines += table(c, level + 1)
        elif FORMAT[0] == "doc":
            # The DOC classes: the body's first four bytes as the field, a
            # body of another length noted.
            name, field = {0xF010: ("DOCOfficeArtClientAnchor", "clientanchor"),
                           0xF011: ("DOCOfficeArtClientData", None),
                           0xF00D: ("DOCOfficeArtClientTextbox", "clienttextbox")}[c.type]
            fields = ""
            if field and len(c.body) >= 4:
                fields += " %s=%d" % (field, struct.unpack_from("<I", c.body, 0)[0])
            if field and len(c.body) != 4:
                fields += " bodyBytes=%d" % len(c.body)
            lines += head(name, c, level + 1, fields)
        else:
            name = {0xF010: "GenericOfficeArtClientAnchor", 0xF011: "GenericOfficeArtClientData",
                    0xF00D: "GenericOfficeArtClientTextbox"}[c.type]
            lines += head(name, c, level + 1)
    for c in others:
        lines += unknown(c, level + 1)
    return lines


def group(r, level):
    lines = head("OfficeArtSpgrContainer", r, level)
    for c in records(r.body):
        lines += group(c, level + 1) if c.type == 0xF003 else shape(c, level + 1)
    return lines


def drawing(r, level=0):
    lines = head("OfficeArtDgContainer", r, level)
    children = records(r.body)
    fdg = children[0]
    csp, spid_cur = struct.unpack_from("<II", fdg.body, 0)
    lines += head("OfficeArtFDG", fdg, level + 1, " csp=%d spidCur=%d" % (csp, spid_cur))
    rest, i = children[1:], 0
    # MS-ODRAW's sequence: regroup list, top group, background shape,
    # deleted shapes, rules; a record out of it and all after it are not
    # parts of the drawing.
    if i < len(rest) and rest[i].type == 0xF118:
        lines += head("OfficeArtFRITContainer", rest[i], level + 1)
        i += 1
    if i < len(rest) and rest[i].type == 0xF003:
        lines += group(rest[i], level + 1)
        i += 1
    if i < len(rest) and rest[i].type == 0xF004:
        lines += shape(rest[i], level + 1)
        i += 1
    while i < len(rest) and rest[i].type in (0xF003, 0xF004):
        lines += group(rest[i], level + 1) if rest[i].type == 0xF003 else shape(rest[i], level + 1)
        i += 1
    if i < len(rest) and rest[i].type == 0xF005:
        lines += head("OfficeArtSolverContainer", rest[i], level + 1)
        for rule in records(rest[i].body):
            name, names, form = FIXED[rule.type]
            values = struct.unpack_from(form, rule.body, 0)
            lines += head(name, rule, level + 2, "".join(" %s=%d" % nv for nv in zip(names, values)))
        i += 1
    for c in rest[i:]:
        lines += unknown(c, level + 1)
    return lines


def split_records(data, base):
    """(offset, bytes) of the top-level records of joined bytes."""
    out, at = [], 0
    while at < len(data):
        length = len(data) - at
        if length >= 8:
            record = 8 + struct.unpack_from("<I", data, at + 4)[0]
            length = min(length, record)
        out.append((at, data[at:at + length]))
        at += length
    return out


def doc_blocks(ole):
    word = ole.openstream("WordDocument").read()
    flags = struct.unpack_from("<H", word, 0x0A)[0]
    at = 32
    csw = struct.unpack_from("<H", word, at)[0]
    at += 2 + 2 * csw
    cslw = struct.unpack_from("<H", word, at)[0]
    at += 2 + 4 * cslw
    count = struct.unpack_from("<H", word, at)[0]
    at += 2
    if count <= 50:
        return []
    fc, lcb = struct.unpack_from("<II", word, at + 50 * 8)
    name = "1Table" if flags & 0x0200 else "0Table"
    if not lcb:
        return []
    content = ole.openstream(name).read()[fc:fc + lcb]
    # The drawing group, then each drawing after its dgglbl byte.
    blocks, at = [], 0
    while at < len(content):
        start = at
        if blocks:
            at += 1
        length = 8 + struct.unpack_from("<I", content, at + 4)[0]
        blocks.append(("drawing" if blocks else "drawing-group", "%s:%d" % (name, fc + start),
                       content[at:at + length]))
        at += length
    return blocks


def ppt_walk(data, at, end, blocks, found):
    ends = [end]
    while ends:
        if ends[-1] - at < 8:
            at = ends.pop()
            continue
        word, rtype, length = struct.unpack_from("<HHI", data, at)
        if length > ends[-1] - at - 8:
            at = ends.pop()
            continue
        if rtype in (0xF000, 0xF002):
            if at not in found:
                found.add(at)
                blocks.append(("drawing-group" if rtype == 0xF000 else "drawing", "PowerPoint Document:%d" % at,
                               data[at:at + 8 + length]))
            at += 8 + length
        elif word & 0xF == 0xF:
            ends.append(at + 8 + length)
            at += 8
        else:
            at += 8 + length


def ppt_blocks(ole):
    """The walk of the record tree from the stream's start, then from each
    offset of the persist directories of the edit chain (MS-PPT: the
    CurrentUserAtom's offsetToCurrentEdit, each UserEditAtom's
    offsetLastEdit and offsetPersistDirectory)."""
    data = ole.openstream("PowerPoint Document").read()
    user = ole.openstream("Current User").read() if ole.exists("Current User") else b""
    blocks, found = [], set()
    ppt_walk(data, 0, len(data), blocks, found)
    offsets, edits = [], []
    edit = struct.unpack_from("<I", user, 16)[0] if len(user) >= 20 else 0
    while edit and len(data) - edit >= 28 and edit not in edits:
        edits.append(edit)
        last_edit, directory = struct.unpack_from("<II", data, edit + 16)
        if len(data) - directory >= 8 and struct.unpack_from("<H", data, directory + 2)[0] == 0x1772:
            end = directory + 8 + min(struct.unpack_from("<I", data, directory + 4)[0], len(data) - directory - 8)
            at = directory + 8
            while end - at >= 4:
                count = struct.unpack_from("<I", data, at)[0] >> 20
                at += 4
                i = 0
                while i < count and end - at >= 4:
                    offsets.append(struct.unpack_from("<I", data, at)[0])
                    at += 4
                    i += 1
        edit = last_edit
    for offset in offsets:
        if len(data) - offset < 8:
            continue
        end = offset + 8 + struct.unpack_from("<I", data, offset + 4)[0]
        if end <= len(data):
            ppt_walk(data, offset, end, blocks, found)
    return blocks


def xls_blocks(ole):
    data = ole.openstream("Workbook").read()
    group, group_at, drawings, emitted = bytearray(), 0, [], []
    target, text_owed, runs_owed, at = None, 0, 0, 0

    def emit(kind, first, joined):
        for offset, part in split_records(bytes(joined), first):
            emitted.append((kind, "Workbook:%d%s" % (first, "+%d" % offset if offset else ""), part))

    while len(data) - at >= 4:
        rtype, length = struct.unpack_from("<HH", data, at)
        body = data[at + 4:at + 4 + length]
        if len(body) < length:
            break
        if rtype == 0x3C and (text_owed or runs_owed):
            # A TXO's text (flag byte, then 1- or 2-byte characters) and runs.
            if text_owed and body:
                text_owed -= min(text_owed, (len(body) - 1) // (2 if body[0] & 1 else 1))
            else:
                runs_owed -= min(runs_owed, len(body))
            target = drawings[-1] if not text_owed and not runs_owed and drawings else None
        elif rtype == 0x809:
            drawings.append([at, bytearray()])
            target = None
        elif rtype == 0x0A:
            if drawings:
                first, joined = drawings.pop()
                emit("drawing", first, joined)
            target = drawings[-1] if drawings and drawings[-1][1] else None
        elif rtype == 0xEB:
            if not group:
                group_at = at
            group += body
            target = "group"
        elif rtype == 0xEC and drawings:
            if not drawings[-1][1]:
                drawings[-1][0] = at
            drawings[-1][1] += body
            target = drawings[-1]
        elif rtype == 0x3C and target is not None:
            (group if target == "group" else target[1]).extend(body)
        else:
            target = drawings[-1] if rtype == 0x5D and drawings and drawings[-1][1] else None
            if rtype == 0x1B6 and len(body) >= 14:
                text_owed = struct.unpack_from("<H", body, 10)[0]
                runs_owed = struct.unpack_from("<H", body, 12)[0] if text_owed else 0
                target = drawings[-1] if not text_owed and not runs_owed and drawings and drawings[-1][1] else None
        at += 4 + length
    for first, joined in drawings:
        emit("drawing", first, joined)
    sheets = emitted
    emitted = []
    if group:
        emit("drawing-group", group_at, group)
    return emitted + sheets


# The format being walked: DOC drawings are read by the DOC classes.
FORMAT = [None]


def walk(path, fmt):
    FORMAT[0] = fmt
    ole = olefile.OleFileIO(path)
    try:
        blocks = {"doc": doc_blocks, "ppt": ppt_blocks, "xls": xls_blocks}[fmt](ole)
    finally:
        ole.close()
    lines = []
    for kind, source, data in blocks:
        lines.append("# %s %s" % (kind, source))
        r = Rec(data, 0)
        lines += drawing_group(r) if kind == "drawing-group" else drawing(r)
    return lines, len(blocks)


def main():
    corpus = kc.corpus()
    rows = [r for r in kc.rows(corpus) if r["format"] in ("doc", "ppt", "xls") and r["encrypted"] != "yes"
            and "fuzzed" not in r["notes"]]
    jobs = [["dump", kc.file_path(corpus, r), "officeart"] for r in rows]
    results = kc.batch(kc.kelmo(), jobs)
    faults, trees, files = 0, 0, 0
    for row, result in zip(rows, results):
        try:
            expected, count = walk(kc.file_path(corpus, row), row["format"])
        except Exception as error:  # the walk here cannot read the file: nothing to compare
            if result.returncode == 0 and result.stdout:
                print("%s: kelmo read OfficeArt the walk could not (%s)" % (row["path"], error))
                faults += 1
            continue
        if not count:
            continue
        files += 1
        trees += count
        # A DOC shape's "object" line is what the walk made of it, not a
        # record (doc_officeart_objects checks it); its "spa" lines, the
        # anchors naming no shape and the picture characters come from the
        # text's tables (doc_officeart_anchors checks them).
        lines = kc.lines(result.stdout)
        cut = next((i for i, l in enumerate(lines)
                    if l in ("# anchors naming no shape", "# picture-characters")), len(lines))
        got = [l for l in lines[:cut] if not l.startswith("picture ")
               and not l.lstrip().startswith("object ") and not l.lstrip().startswith("spa ")]
        if got != expected:
            faults += 1
            for i, (a, b) in enumerate(zip(got, expected)):
                if a != b:
                    print("%s line %d:\n  kelmo %s\n  walk  %s" % (row["path"], i + 1, a, b))
                    break
            else:
                print("%s: %d lines from kelmo, %d from the walk" % (row["path"], len(got), len(expected)))
    print("%d trees in %d files" % (trees, files))
    kc.compared(files, "files", faults)


main()
