# kelmo-check
"""Drawings in a header, in a DOC built here (doc_build.header_drawings): a
text box, a picture frame and a rectangle anchored in the even header
through PlcSpaHdr and kept in the header drawing, beside a body text box.
The header box must show the header text-box story's text (not the
body's, which holds a box at the same number), and the header picture
must survive saves that delete the body's drawing and body text: read
back with olefile and struct (from the file format, not our code),
the header anchors keep their lids, the store entry its one user and the
picture its bytes; our reader and `extract --pictures` agree.

Each header drawing deleted (`float-delete`), and the header text holding
two of them deleted: its anchor character leaves the header story
(ccpHdd), its entry PlcSpaHdr, its shape the header drawing (its FDG's csp
and the group's cspSaved one less, spidMax above every spid, each client
anchor its entry's index, in order), a picture's store entry goes with its
one user, a text box's story goes from its text-box story (the story and
its table with the last box) and the other story stays; our reader shows
the rest as the edited model did."""

import kelmo_check as kc
kc.need_modules("olefile")
import os
import re
import struct

import olefile

import doc_build
from doc_records import drawings_of, records

KELMO = kc.kelmo()
HEADER_BOX, BODY_BOX = "Header box text", "Body box text"


def read_back(path, facts=None):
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
    if facts is not None:
        facts["ccpHdd"] = struct.unpack_from("<i", word, 84)[0]
        facts["drawings"] = drawings_of(block)
        # Each text-box story: its size, and its boxes' (range, lid)
        # before the closing range.
        for name, count, index in (("body boxes", doc_build.CCP_TXBX, doc_build.TXBX_TXT),
                                   ("header boxes", doc_build.CCP_HDR_TXBX, doc_build.HDR_TXBX_TXT)):
            size = struct.unpack_from("<i", word, 64 + 4 * count)[0]
            fc, lcb = pair(index)
            boxes = (lcb - 4) // 26 if lcb else 0
            cps = struct.unpack_from("<%di" % (boxes + 1), table, fc) if boxes else ()
            owners = [struct.unpack_from("<i", table, fc + 4 * (boxes + 1) + 22 * i + 14)[0] for i in range(boxes)]
            facts[name] = (size, [(cps[i], cps[i + 1], owners[i]) for i in range(boxes - 1)])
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
    # Header drawings deleted: the drawing (0 text box, 1 picture frame,
    # 2 rectangle of the header's three) leaves every record.
    before = {}
    read_back(path, before)
    spid_max, csp_saved, drawings = before["drawings"]
    header_csp = next(csp for dgglbl, csp, _ in drawings if dgglbl == 1)
    lids = [2049, 2050, 2051]
    deletions = [("header text box deleted", ["float-delete 1"], [0]),
                 ("header picture deleted", ["float-delete 2"], [1]),
                 ("header rectangle deleted", ["float-delete 3"], [2]),
                 ("header picture and rectangle deleted", ["float-delete 3", "float-delete 2"], [1, 2]),
                 ("body drawing, then the header picture deleted", ["float-delete 0", "float-delete 1"], [1]),
                 ("header text holding two drawings deleted", ["delete even-header:0:13 2"], [0, 1])]
    for what, ops, gone in deletions:
        out = os.path.join(work, what.replace(" ", "-") + ".doc")
        args = ["edit", path, "-o", out]
        shown_args = ["edit", path, "--dump", "shapes"]
        for op in ops:
            args += ["-e", op]
            shown_args += ["-e", op]
        rc, _, err = kelmo(*args)
        checked += 1
        if not faults.check(rc == 0, "%s: edit status %d: %s" % (what, rc, err)):
            continue
        facts = {}
        try:
            got_lids, entries = read_back(out, facts)
        except (OSError, ValueError, struct.error) as e:
            faults.bad("%s: olefile cannot read it: %s" % (what, e))
            continue
        kept = [lid for k, lid in enumerate(lids) if k not in gone]
        faults.check(got_lids == kept, "%s: header anchors %s, wanted %s" % (what, got_lids, kept))
        faults.check(facts["ccpHdd"] == before["ccpHdd"] - len(gone),
                     "%s: ccpHdd %d -> %d" % (what, before["ccpHdd"], facts["ccpHdd"]))
        wanted_entries = [] if 1 in gone else [(1, png)]
        faults.check(entries == wanted_entries, "%s: store entries (cRef, bytes equal) %s"
                     % (what, [(c, b == png) for c, b in entries]))
        after_max, after_saved, after_drawings = facts["drawings"]
        header = [d for d in after_drawings if d[0] == 1]
        body_gone = 1 if "float-delete 0" in ops else 0
        faults.check(after_saved == csp_saved - len(gone) - body_gone,
                     "%s: cspSaved %d -> %d" % (what, csp_saved, after_saved))
        faults.check(bool(header) and header[0][1] == header_csp - len(gone),
                     "%s: header drawing csp %s -> %s" % (what, header_csp, header[0][1] if header else None))
        spids = [spid for _, _, shapes in after_drawings for spid, _ in shapes]
        faults.check(not spids or after_max > max(spids), "%s: spidMax %d, spids %s" % (what, after_max, spids))
        if header:
            faults.check(header[0][2] == [(lid, k) for k, lid in enumerate(kept)],
                         "%s: header shapes and client anchors %s" % (what, header[0][2]))
        rc, text, err = kelmo("dump", out, "shapes")
        rc_m, shown, err_m = kelmo(*shown_args)
        faults.check(rc == 0 and rc_m == 0 and text == shown,
                     "%s: our reader differs from the edited model (%s%s)" % (what, err, err_m))
        faults.check(len(re.findall(r"^drawing \d+ header floating", text, re.M)) == 3 - len(gone),
                     "%s: header drawings read back %s" % (what, re.findall(r"^drawing \d+ (\w+)", text, re.M)))
        runs = re.findall(r'^ +run "([^"]*)"', text, re.M)
        wanted_runs = ([] if body_gone else [BODY_BOX]) + ([] if 0 in gone else [HEADER_BOX])
        faults.check(runs == wanted_runs, "%s: text-box texts %s" % (what, runs))
        # A deleted box's story goes with it: its text, its range and
        # entry; with the last box the story and its table (only the
        # closing mark was left). The other story is as it was.
        for name, deleted in (("body boxes", body_gone), ("header boxes", 0 in gone)):
            wanted = (0, []) if deleted else before[name]
            faults.check(facts[name] == wanted, "%s: %s %s, wanted %s" % (what, name, facts[name], wanted))
    # Boxes naming no story of theirs (number 0, past the table, the
    # closing range): their deletion leaves both stories as they were.
    for number in (0, 2, 7):
        what = "body box numbered %d deleted" % number
        hostile = os.path.join(work, "box-number-%d.doc" % number)
        with open(hostile, "wb") as f:
            f.write(doc_build.header_drawings(header_box=HEADER_BOX, body_box=BODY_BOX, png=png,
                                              text_ids=(number << 16, 1 << 16)))
        out = os.path.join(work, "box-number-%d-deleted.doc" % number)
        rc, _, err = kelmo("edit", hostile, "-o", out, "-e", "float-delete 0")
        checked += 1
        if not faults.check(rc == 0, "%s: edit status %d: %s" % (what, rc, err)):
            continue
        facts = {}
        read_back(out, facts)
        for name in ("body boxes", "header boxes"):
            faults.check(facts[name] == before[name], "%s: %s %s, wanted %s" % (what, name, facts[name], before[name]))
    faults.finish(checked, "files and edits")


main()
