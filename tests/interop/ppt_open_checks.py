"""`kelmo text --json FILE` of every readable corpus PPT, read through the
presentation model, against LibreOffice's PPTX conversion of the same deck
(made once by ppt_officeart_libreoffice.py and shared), read as
ppt_text_checks reads it: slides in p:sldIdLst order, shapes depth-first,
table cells split at their line breaks, date, slide number, footer and
header placeholders and paragraphs holding a field left out, notes the
notes body. Ours: each slide's shapes' paragraphs, shapes whose
"placeholder" is dt, sldNum, ftr or hdr left out. Both: lines stripped at
both ends, empty paragraphs and those holding "*" (where a field's
character stands) dropped; each slide's and its notes' paragraphs equal as
multisets, the slide counts equal. The protected decks (RC4 CryptoAPI)
are opened by kelmo with their passwords and decrypted here, with
ppt_walk's own decryption, into plain copies LibreOffice reads.

A difference whose cause is known is listed with it; any other fails.

check_geometry: `kelmo dump FILE shapes` of the plain decks: each slide's
top-level objects at LibreOffice's offsets (and extents, text frames
aside) within two master units.

check_structure: `kelmo dump FILE slides` of the same decks: every master
offers usable layouts of the types 19, 10, 22 and 0, and every slide has a
layout or master for parent."""
import collections
import json
import os
import re
import shutil
import struct
import zipfile

import olefile

import kelmo_check as kc
import ppt_text_checks as tc
import pptx_text_lxml as px
from ppt_walk import PLAIN, walk

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
LEFT_OUT = {"dt", "sldNum", "ftr", "hdr"}
# Decks LibreOffice reads otherwise, with the reason; each is still shown.
KNOWN = {
    "empty.ppt": "no slide; LibreOffice adds one",
    "57272_corrupted_usereditatom.ppt": "its edit chain loops and its directory reaches the document alone; "
    "LibreOffice finds the slides by scanning the stream",
    "pp40only.ppt": "a PowerPoint 4 deck: no \"PowerPoint Document\" stream",
}


def normal(paragraphs):
    out = []
    for p in paragraphs:
        p = "\n".join(line.strip() for line in p.split("\n")).strip("\n")
        if p and "*" not in p:
            out.append(p)
    return collections.Counter(out)


def ours(document):
    slides = []
    for slide in document["slides"]:
        paragraphs = []
        for shape in slide["shapes"]:
            if shape.get("placeholder") in LEFT_OUT:
                continue
            if "table" in shape:
                for row in shape["table"]:
                    for cell in row:
                        paragraphs.extend(cell.split("\n"))
            else:
                paragraphs.extend(shape["paragraphs"])
        slides.append((paragraphs, slide["notes"]))
    return slides


def plain_copy(path, password, out_dir):
    """A copy of a protected deck with its persist objects decrypted, the
    header token plain, no edit naming the encryption session and the
    encrypted property stream renamed, so that LibreOffice, which refuses
    a deck holding "EncryptedSummary", reads it as a plain one."""
    details = {}
    walk(path, password, details)
    target = os.path.join(out_dir, os.path.basename(path))
    shutil.copyfile(path, target)
    document = bytearray(details["document"])
    for at, _, session, _, rec_len in details["edits"]:
        if session is not None and rec_len >= 32:
            struct.pack_into("<I", document, at + 36, 0)
    user = bytearray(details["user"])
    struct.pack_into("<I", user, 12, PLAIN)
    ole = olefile.OleFileIO(target, write_mode=True)
    ole.write_stream("PowerPoint Document", bytes(document))
    ole.write_stream("Current User", bytes(user))
    ole.close()
    with open(target, "r+b") as f:
        data = bytearray(f.read())
        name = "EncryptedSummary".encode("utf-16-le")
        # A directory entry: 64 bytes of name, then its length with the
        # terminator; entries start every 128 bytes after the header.
        at = data.find(name)
        while at >= 0:
            if at % 128 == 0 and data[at + 64:at + 66] == struct.pack("<H", len(name) + 2):
                data[at:at + 2] = "X".encode("utf-16-le")
                break
            at = data.find(name, at + 1)
        f.seek(0)
        f.write(data)
    return target


def check(kelmo, decks, converted):
    """decks: [(path, password or None)], each converted (or its plain copy,
    by original path) in converted. Prints the rate and every difference;
    returns the number of faults."""
    faults = kc.Faults()
    work = kc.scratch_dir("kelmo-ppt-open-")
    jobs = []
    for path, password in decks:
        extra = ["--password-file", kc.password_file(work, password)] if password else []
        jobs.append(["text", "--json"] + extra + [path])
    results = kc.batch(kelmo, jobs)
    slides_same = notes_same = compared = 0
    for (path, password), result in zip(decks, results):
        name = os.path.basename(path)
        pptx = converted.get(os.path.abspath(path))
        if pptx is None:
            print("listed: %s: LibreOffice wrote nothing" % name)
            continue
        if result.returncode != 0 and name in KNOWN:
            print("listed: %s: kelmo refuses it (%s)" % (name, KNOWN[name]))
            continue
        if result.returncode != 0:
            faults.bad("%s: kelmo text failed: %s" % (name, result.stderr.decode(errors="replace").strip()))
            continue
        mine = ours(json.loads(result.stdout))
        theirs = tc.lo_slides(pptx, numbers=True)
        if len(mine) != len(theirs):
            line = "%s: %d slides, LibreOffice %d" % (name, len(mine), len(theirs))
            if name in KNOWN:
                print("listed: %s (%s)" % (line, KNOWN[name]))
            else:
                faults.bad(line)
            continue
        compared += 1
        text_ok = notes_ok = True
        for n, ((paragraphs, notes), (lo_paragraphs, lo_notes)) in enumerate(zip(mine, theirs), 1):
            a, b = normal(paragraphs), normal(lo_paragraphs)
            if a != b:
                text_ok = False
                faults.bad("%s slide %d: kelmo only %r; LibreOffice only %r" % (
                    name, n, sorted((a - b).elements())[:4], sorted((b - a).elements())[:4]))
            a, b = normal(notes), normal(lo_notes)
            if a != b:
                notes_ok = False
                faults.bad("%s slide %d notes: kelmo only %r; LibreOffice only %r" % (
                    name, n, sorted((a - b).elements())[:3], sorted((b - a).elements())[:3]))
        slides_same += text_ok
        notes_same += notes_ok
        if password and text_ok:
            print("protected %s: slides equal" % name)
    print("decks whose every slide's text, read through the model, equals LibreOffice's: %d of %d; notes: %d"
          % (slides_same, compared, notes_same))
    faults.check(compared > 0, "no deck compared")
    shutil.rmtree(work, ignore_errors=True)
    return faults.count


def check_structure(kelmo, decks):
    """Prints the decks checked; returns the number of faults."""
    faults = kc.Faults()
    work = kc.scratch_dir("kelmo-ppt-slides-")
    jobs = []
    for path, password in decks:
        extra = ["--password-file", kc.password_file(work, password)] if password else []
        jobs.append(["dump"] + extra + [path, "slides"])
    checked = 0
    for (path, _), result in zip(decks, kc.batch(kelmo, jobs)):
        name = os.path.basename(path)
        if result.returncode != 0:
            if name not in KNOWN:
                faults.bad("%s: kelmo dump slides failed: %s" % (name, result.stderr.decode(errors="replace").strip()))
            continue
        checked += 1
        masters, current = [], None
        for line in kc.lines(result.stdout):
            if line.startswith("master "):
                current = set()
                masters.append(current)
            elif line.startswith("  layout ") and current is not None and "usable=1" in line:
                current.add(int(line.split("type=")[1].split()[0]))
            elif line.startswith("slide "):
                current = None
                faults.check(" layout=- " not in line, "%s: a slide without a parent: %s" % (name, line))
        for n, types in enumerate(masters):
            faults.check({19, 10, 22, 0} <= types, "%s master %d: usable layouts of types %s" % (name, n, sorted(types)))
    print("decks whose masters and slides were checked: %d" % checked)
    shutil.rmtree(work, ignore_errors=True)
    return faults.count


def our_boxes(dump):
    """{slide number: [(kind, x, y, cx, cy)]} of the top-level objects of
    each slide in `kelmo dump FILE shapes` (EMU)."""
    out, current = {}, None
    for line in dump.split("\n"):
        if line.startswith("# slide "):
            current = out.setdefault(int(line.split()[2]), [])
        elif line.startswith("# "):
            current = None
        elif current is not None and line and not line.startswith(" "):
            off = re.search(r" off=(-?\d+),(-?\d+)", line)
            ext = re.search(r" ext=(-?\d+),(-?\d+)", line)
            if off and ext:
                current.append((line.split()[0],) + tuple(int(v) for v in off.groups() + ext.groups()))
    return out


def lo_boxes(path):
    """Per slide of p:sldIdLst: [(x, y, cx, cy, text frame)] of the p:spTree's
    children (EMU)."""
    with zipfile.ZipFile(path) as zf:
        main = px.main_part(zf)
        root = px.parse(zf, main)
        rels = px.rels(zf, main)
        slides = []
        lst = root.find(px.q(P, "sldIdLst"))
        for sid in lst if lst is not None else []:
            _, part = rels.get(sid.get(px.q(R, "id")), ("", None))
            tree = px.parse(zf, part).find("./{%s}cSld/{%s}spTree" % (P, P))
            boxes = []
            for c in tree if tree is not None else []:
                xfrm = c.find("./*/{%s}xfrm" % A)
                if xfrm is None:
                    xfrm = c.find("./{%s}xfrm" % P)
                off = xfrm.find(px.q(A, "off")) if xfrm is not None else None
                ext = xfrm.find(px.q(A, "ext")) if xfrm is not None else None
                if off is None or ext is None:
                    continue
                text = c.find(px.q(P, "txBody")) is not None
                boxes.append((int(off.get("x")), int(off.get("y")), int(ext.get("cx")), int(ext.get("cy")), text))
            slides.append(boxes)
        return slides


# Two master units in EMU.
TOLERANCE = 3175
GROWN = "LibreOffice grows its text frames to their text around their centre, which moves their offsets"
BOUNDS = "LibreOffice writes a group's box as its members' bounds, where members reach past the group's anchor"
KNOWN_GEOMETRY = {
    "42474-2.ppt": GROWN,
    "alterman_security.ppt": GROWN,
    "bug60345_suba.ppt": GROWN,
    "44770.ppt": BOUNDS,
    "49541_symbol_map.ppt": BOUNDS,
    "bug58718_008558.ppt": BOUNDS,
    "bug61881.ppt": BOUNDS,
    "bug62092.ppt": BOUNDS,
    "54541_cropped_bitmap2.ppt": "LibreOffice rebuilds its nested groups of cropped pictures",
}


def check_geometry(kelmo, decks, converted, dumps=None):
    """Each top-level object of each slide matches one of LibreOffice's by
    offset, and by extent unless LibreOffice grew a text frame to its text.
    Prints the rate and every deck that differs; returns the faults. dumps
    receives each deck's `kelmo dump FILE shapes` result."""
    faults = kc.Faults()
    usable = [(p, pw) for p, pw in decks if converted.get(os.path.abspath(p)) and not pw]
    results = kc.batch(kelmo, [["dump", p, "shapes"] for p, _ in usable])
    if dumps is not None:
        dumps.update((p, r) for (p, _), r in zip(usable, results))
    same = compared = 0
    for (path, _), result in zip(usable, results):
        name = os.path.basename(path)
        if result.returncode != 0:
            continue
        ours = our_boxes(result.stdout.decode("utf-8", "replace"))
        theirs = lo_boxes(converted[os.path.abspath(path)])
        if len(ours) != len(theirs):
            continue
        compared += 1
        misses = []
        for n, boxes in sorted(ours.items()):
            for kind, x, y, cx, cy in boxes:
                hit = [b for b in theirs[n - 1] if abs(b[0] - x) <= TOLERANCE and abs(b[1] - y) <= TOLERANCE]
                sized = [b for b in hit if b[4] or (abs(b[2] - cx) <= TOLERANCE and abs(b[3] - cy) <= TOLERANCE)]
                if not sized:
                    misses.append("slide %d %s at %d,%d %dx%d" % (n, kind, x, y, cx, cy))
        if not misses:
            same += 1
        elif name in KNOWN_GEOMETRY:
            print("listed: %s: %s (%s)" % (name, misses[0], KNOWN_GEOMETRY[name]))
        else:
            faults.bad("%s: %d objects unmatched, first %s" % (name, len(misses), misses[0]))
    print("decks whose every top-level object sits where LibreOffice puts it: %d of %d" % (same, compared))
    return faults.count
