# kelmo-check
"""kelmo dump FILE.doc records against a reading of the file with olefile
and struct, from MS-DOC: for every plain Word 97-2003 file of the corpus,
the character and paragraph runs (CP ranges, style index, modifier opcodes
and operand bytes) that its piece table and formatting pages give, each
page run laid over the pieces in CP order (neighbouring parts of one run
joined, text no run covers one run without properties), equal the runs
kelmo prints. Files kelmo refuses are listed."""

import kelmo_check as kc
kc.need_modules("olefile")
import re
import struct

import olefile
from doc_pieces import piece_table

kelmo = kc.kelmo()
corpus = kc.corpus()
# The corpus's files go through one kelmo.
kc.share(kelmo)

SIZES = [1, 1, 2, 4, 2, 2, None, 3]


def operand_text(data):
    if len(data) in (1, 2, 4):
        return "0x%0*x" % (2 * len(data), int.from_bytes(data, "little"))
    return " ".join("%02x" % b for b in data) if data else "-"


def sprms(data, huge=None, paragraph=False):
    """(opcode, operand text) of a grpprl; a sprmPHugePapx reads its list
    from huge (the Data stream); sprmPTableProps is dropped in paragraphs."""
    out, i = [], 0
    while i + 2 <= len(data):
        op = struct.unpack_from("<H", data, i)[0]
        spra = op >> 13
        if op == 0xC615:
            if i + 3 > len(data):
                break
            j = i + 3
            dele = data[j]
            j += 1 + 4 * dele
            add = data[j] if j < len(data) else 0
            j += 1 + 3 * add
            cb = data[i + 2]
            size = j - (i + 3) if cb == 255 or cb < j - (i + 3) else cb
            body = data[i + 3:i + 3 + size]
            if i + 3 + size > len(data):
                break
            i += 3 + size
        elif op == 0xD608:
            if i + 4 > len(data):
                break
            cb = struct.unpack_from("<H", data, i + 2)[0]
            body = data[i + 3:i + 3 + cb]
            if cb == 0 or i + 3 + cb > len(data):
                break
            i += 3 + cb
        elif SIZES[spra] is None:
            if i + 3 > len(data):
                break
            cb = data[i + 2]
            body = data[i + 3:i + 3 + cb]
            if i + 3 + cb > len(data):
                break
            i += 3 + cb
        else:
            size = SIZES[spra]
            body = data[i + 2:i + 2 + size]
            if i + 2 + size > len(data):
                break
            i += 2 + size
        if paragraph and op == 0x6646 and huge is not None:
            at = struct.unpack("<I", body)[0]
            cb = struct.unpack_from("<H", huge, at)[0]
            out += sprms(huge[at + 2:at + 2 + cb])
            break
        if paragraph and op == 0x646B:
            continue
        out.append((op, operand_text(body)))
        if paragraph and len(data) - i <= 1:
            break
    return out


def read_runs(path):
    ole = olefile.OleFileIO(path)
    word = ole.openstream("WordDocument").read()
    flags = struct.unpack_from("<H", word, 10)[0]
    table = ole.openstream("1Table" if flags & 0x200 else "0Table").read()
    data = ole.openstream("Data").read() if ole.exists("Data") else b""
    csw = struct.unpack_from("<H", word, 32)[0]
    at = 34 + 2 * csw
    cslw = struct.unpack_from("<H", word, at)[0]
    at += 2 + 4 * cslw
    pairs_at = at + 2

    def pair(index):
        return struct.unpack_from("<II", word, pairs_at + 8 * index)

    pieces = piece_table(word, table, pairs_at)

    def pxs(index, paragraph):
        fc, lcb = pair(index)
        if lcb < 12:
            return []
        count = (lcb - 4) // 8
        entries = struct.unpack_from("<%dI" % (2 * count + 1), table, fc)
        out = []
        for pn in entries[count + 1:]:
            page = word[(pn & 0x3FFFFF) * 512:(pn & 0x3FFFFF) * 512 + 512]
            crun = page[511]
            fcs = list(struct.unpack_from("<%dI" % (crun + 1), page, 0))
            for r in range(1, crun + 1):
                fcs[r] = max(fcs[r], fcs[r - 1])
            skip = 13 if paragraph else 1
            header = 4 * (crun + 1) + skip * crun
            for r in range(crun):
                offset = 2 * page[4 * (crun + 1) + skip * r]
                istd, mods = 0, []
                if offset >= (header + 1) // 2 * 2:
                    if paragraph:
                        cb = page[offset]
                        length, body = (2 * cb - 1, offset + 1) if cb else (2 * page[offset + 1], offset + 2)
                        if length >= 2:
                            istd = struct.unpack_from("<H", page, body)[0]
                            mods = sprms(page[body + 2:body + length], data, True)
                    else:
                        cb = page[offset]
                        mods = sprms(page[offset + 1:offset + 1 + cb])
                out.append((fcs[r], fcs[r + 1], istd, mods))
        return out

    def runs(list_):
        laid = []
        for cp_min, cp_max, start, width in pieces:
            end = start + (cp_max - cp_min) * width
            for index, (a, b, istd, mods) in enumerate(list_):
                if b <= start or a >= end:
                    continue
                lo, hi = max(a, start), min(b, end)
                ca = cp_min + -(-(lo - start) // width)
                cb = min(cp_max, cp_min + -(-(hi - start) // width))
                if cb <= ca:
                    continue
                if laid and laid[-1][0] == index and laid[-1][2] == ca:
                    laid[-1][2] = cb
                else:
                    laid.append([index, ca, cb, istd, mods])
        # Text that no run covers is one run without properties, from the
        # text's start to its end.
        tiled, reached = [], 0
        for _, ca, cb, istd, mods in laid:
            if ca > reached:
                tiled.append((reached, ca, 0, []))
            tiled.append((ca, cb, istd, mods))
            reached = max(reached, cb)
        total = sum(b - a for a, b, _, _ in pieces)
        if tiled and total > reached:
            tiled.append((reached, total, 0, []))
        return tiled

    return runs(pxs(12, False)), runs(pxs(13, True))


RUN = re.compile(r"^(chpx|papx) cp=(\d+)\.\.(\d+)(?: istd=(\d+))?(.*)$")
SPRM = re.compile(r" [A-Za-z0-9_]+\(0x([0-9a-f]{4})\)=((?:[0-9a-f]{2} )*[0-9a-f]{2}|0x[0-9a-f]+|-)(?= [A-Za-z]|$)")


def kelmo_runs(text):
    chpx, papx = [], []
    for line in text.splitlines():
        m = RUN.match(line)
        if not m:
            continue
        mods = [(int(op, 16), data) for op, data in SPRM.findall(m.group(5))]
        run = (int(m.group(2)), int(m.group(3)), int(m.group(4) or 0), mods)
        (chpx if m.group(1) == "chpx" else papx).append(run)
    return chpx, papx


checked, bad, refused = 0, [], []
for rel, path in kc.files(corpus, "doc"):
    r = kc.run(kelmo, "dump", path, "records")
    if r.returncode != 0:
        refused.append("%s: %s" % (rel, r.stderr.decode("utf-8", "replace").strip().split(": ", 2)[-1]))
        continue
    # A workbook named .doc is shown as the workbook it is.
    if r.stdout.startswith(b"# substream 0 globals"):
        refused.append("%s: a workbook (XLS), its records shown as one" % rel)
        continue
    ours = kelmo_runs(r.stdout.decode("utf-8"))
    try:
        theirs = read_runs(path)
    except Exception as error:  # a damaged file that kelmo still reads
        bad.append("%s: the olefile reading failed: %r" % (rel, error))
        continue
    for what, a, b in (("character", ours[0], theirs[0]), ("paragraph", ours[1], theirs[1])):
        if a != b:
            at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            bad.append("%s: %s runs differ at %d of %d/%d: ours %s, olefile %s" % (
                rel, what, at, len(a), len(b), a[at] if at < len(a) else None, b[at] if at < len(b) else None))
    checked += 1
for line in refused:
    print("refused (not compared): " + line)
for line in bad:
    print("FAIL " + line)
kc.end_shared()
kc.compared(checked, "DOC files' runs", len(bad))
