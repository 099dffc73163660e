# kelmo-check
"""Drawings in a header, in a DOC built here (doc_build.header_drawings): a
text box, a picture frame and a rectangle anchored in the odd header
through PlcSpaHdr and kept in the header drawing, beside a body text box.
The header box must show the header text-box story's text (not the
body's, which holds a box at the same number), and the header picture
must survive saves that delete the body's drawing and body text: read
back with olefile and struct (from the file format, not our code),
the header anchors keep their lids, the store entry its one user and the
picture its bytes; our reader and `extract --pictures` agree. Deleting a
header drawing is refused with its reason and nothing written."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import re
import struct

import olefile

import doc_build

KELMO = kc.kelmo()
HEADER_BOX, BODY_BOX = "Header box text", "Body box text"


def records(data, at, end):
    while at + 8 <= end:
        word, kind, length = struct.unpack_from("<HHI", data, at)
        if at + 8 + length > end:
            raise ValueError("record past its container at %d" % at)
        yield kind, data[at + 8:at + 8 + length]
        if word & 0xF == 0xF:
            yield from records(data, at + 8, at + 8 + length)
        at += 8 + length


def read_back(path):
    """Header Spa lids, and each store entry's (cRef, the blip's picture
    bytes at foDelay in the WordDocument stream)."""
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    pair = lambda i: struct.unpack_from("<II", word, doc_build.pair_offset(i))
    fc, lcb = pair(doc_build.SPA_HDR)
    n = (lcb - 4) // 30
    lids = [struct.unpack_from("<I", table, fc + 4 * (n + 1) + 26 * i)[0] for i in range(n)]
    fc, lcb = pair(doc_build.DGG_INFO)
    block = table[fc:fc + lcb]
    length = 8 + struct.unpack_from("<I", block, 4)[0]
    entries = []
    for kind, body in records(block, 0, length):
        if kind == 0xF007:
            size, cref, delay = struct.unpack_from("<III", body, 20)
            blip = word[delay:delay + size]
            # The blip's header, its UID and tag byte, then the PNG.
            entries.append((cref, blip[8 + 17:]))
    return lids, entries


def kelmo(*args):
    r = kc.run_kelmo(*args, text=True)
    return r.returncode, r.stdout, r.stderr


def main():
    png = kc.grey_png(5, 3)
    work = kc.scratch_dir()
    path = os.path.join(work, "header-drawings.doc")
    with open(path, "wb") as f:
        f.write(doc_build.header_drawings(header_box=HEADER_BOX, body_box=BODY_BOX, png=png))
    faults = kc.Faults()
    checked = 0

    def check_file(what, file, body_drawings):
        nonlocal checked
        checked += 1
        rc, text, err = kelmo("dump", file, "shapes")
        faults.check(rc == 0, "%s: dump shapes status %d: %s" % (what, rc, err))
        stories = re.findall(r"^drawing \d+ (\w+)", text, re.M)
        faults.check(stories == ["body"] * body_drawings + ["header"] * 3, "%s: drawings %s" % (what, stories))
        runs = re.findall(r'^ +run "([^"]*)"', text, re.M)
        faults.check(runs == [BODY_BOX] * body_drawings + [HEADER_BOX],
                     "%s: text-box texts %s (the header box reads the header text-box story)" % (what, runs))
        faults.check(len(re.findall(r"^drawing \d+ header .* picture=", text, re.M)) == 1,
                     "%s: the header picture frame has no picture" % what)
        try:
            lids, entries = read_back(file)
        except (OSError, ValueError, struct.error) as e:
            faults.bad("%s: olefile cannot read it: %s" % (what, e))
            return
        faults.check(lids == [2049, 2050, 2051], "%s: header anchors %s" % (what, lids))
        faults.check(entries == [(1, png)], "%s: store entries (cRef, bytes equal) %s"
                     % (what, [(c, b == png) for c, b in entries]))
        pictures = os.path.join(work, what.replace(" ", "-"))
        os.mkdir(pictures)
        rc, _, err = kelmo("extract", "--pictures", file, pictures)
        got = [open(os.path.join(pictures, name), "rb").read() for name in sorted(os.listdir(pictures))]
        faults.check(rc == 0 and got == [png], "%s: extract --pictures gave %d files (%s)" % (what, len(got), err))

    check_file("as built", path, 1)
    for what, ops, body in [("plain save", [], 1),
                            ("body drawing deleted", ["float-delete 0"], 0),
                            ("body text deleted", ["delete 1:0 5"], 1),
                            ("body drawing and its paragraph deleted", ["float-delete 0", "delete 0:0 12"], 0)]:
        out = os.path.join(work, what.replace(" ", "-") + ".doc")
        args = ["edit", path, "-o", out]
        for op in ops:
            args += ["-e", op]
        rc, _, err = kelmo(*args)
        faults.check(rc == 0, "%s: edit status %d: %s" % (what, rc, err))
        if rc == 0:
            check_file(what, out, body)
    # A header drawing's deletion is not written: refused, nothing saved.
    out = os.path.join(work, "header-delete.doc")
    rc, _, err = kelmo("edit", path, "-o", out, "-e", "float-delete 2")
    faults.check(rc != 0 and "not saved" in err and not os.path.exists(out),
                 "header drawing deletion: status %d, %s" % (rc, err))
    faults.finish(checked + 1, "files and edits")


main()
