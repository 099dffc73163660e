#!/usr/bin/python3
"""For each plain corpus PPT: the number of shapes in each slide's drawing
as `kelmo dump FILE officeart` reads it (the children of the top group but
the group's own shape) against the children of the matching slide's
p:spTree in LibreOffice's PPTX export. Slides are matched in the
presentation's order, which is read here from the PPT: the current user
edit, the persist directories of the edit chain, the document's slide list
(SlideListWithText instance 0) and each slide's PPDrawing. LibreOffice adds
header and footer placeholders and drops empty ones, so the check prints
the rate and every difference, and fails only when kelmo reads a slide's
drawing it could not find or reads fewer slides than there are. The same
conversions then serve ppt_document_checks (slide list, hidden slides,
footers), ppt_text_checks (every slide's and notes page's text),
ppt_animation_checks (each slide's effects), ppt_textformat_checks
(each text block's direct formatting) and ppt_pictures_checks (the
picture registry against the export's media); and ppt_open_checks (every
deck's text read through the model, the protected ones decrypted here into
plain copies converted in the same run) with their geometry, and
ppt_format_checks (each run's resolved formatting).

Usage: ppt_officeart_libreoffice.py KELMO CORPUS_DIR
"""
import os
import struct
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import olefile  # noqa: E402
from lxml import etree  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402
import ppt_document_checks  # noqa: E402
import ppt_animation_checks  # noqa: E402
import ppt_text_checks  # noqa: E402
import ppt_textformat_checks  # noqa: E402
import ppt_pictures_checks  # noqa: E402
import ppt_open_checks  # noqa: E402
import ppt_format_checks  # noqa: E402

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"


def header(data, at):
    word, rtype, length = struct.unpack_from("<HHI", data, at)
    return word & 0xF, word >> 4, rtype, length


def children(data, at):
    ver, inst, rtype, length = header(data, at)
    end, at = at + 8 + length, at + 8
    while at + 8 <= end:
        yield at
        at += 8 + header(data, at)[3]


def slide_drawings(path):
    """The stream offset of each slide's drawing (0xF002), in presentation
    order; None for a slide without one."""
    ole = olefile.OleFileIO(path)
    try:
        user = ole.openstream("Current User").read()
        doc = ole.openstream("PowerPoint Document").read()
    finally:
        ole.close()
    edit = struct.unpack_from("<I", user, 16)[0]
    persist, doc_ref, seen = {}, None, set()
    while edit and edit not in seen and edit + 32 <= len(doc):
        seen.add(edit)
        last_edit, directory, doc_id = struct.unpack_from("<III", doc, edit + 8 + 8)
        if doc_ref is None:
            doc_ref = doc_id
        ver, inst, rtype, length = header(doc, directory)
        at, end = directory + 8, directory + 8 + length
        while at + 4 <= end:
            word = struct.unpack_from("<I", doc, at)[0]
            first, count = word & 0xFFFFF, word >> 20
            for i in range(count):
                persist.setdefault(first + i, struct.unpack_from("<I", doc, at + 4 + 4 * i)[0])
            at += 4 + 4 * count
        edit = last_edit
    document = persist[doc_ref]
    slides = []
    for child in children(doc, document):
        ver, inst, rtype, length = header(doc, child)
        if rtype == 0x0FF0 and inst == 0:
            for atom in children(doc, child):
                if header(doc, atom)[2] == 0x03F3:
                    slides.append(struct.unpack_from("<I", doc, atom + 8)[0])
    offsets = []
    for ref in slides:
        slide = persist.get(ref)
        found = None
        if slide is not None:
            for child in children(doc, slide):
                if header(doc, child)[2] == 0x040C:
                    found = child + 8
        offsets.append(found)
    return offsets


def kelmo_counts(session, path):
    """{drawing offset: shapes under its top group but the group's own}."""
    out = session.run("dump", path, "officeart", text=True).stdout
    counts, current, state = {}, None, None
    for line in out.splitlines():
        if line.startswith("# "):
            current = int(line.rsplit(":", 1)[1]) if line.startswith("# drawing ") else None
            state = "before"
            if current is not None:
                counts[current] = 0
            continue
        if current is None:
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        if depth == 1:
            # The first group of the drawing is its top group.
            state = "top" if state == "before" and line.strip().startswith("OfficeArtSpgrContainer ") else (
                "after" if state != "before" else "before")
        elif depth == 2 and state == "top":
            counts[current] += 1
    return {k: max(v - 1, 0) for k, v in counts.items()}


def libreoffice_counts(pptx):
    with zipfile.ZipFile(pptx) as z:
        pres = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        counts = []
        for sld in pres.iter(P + "sldId"):
            tree = etree.fromstring(z.read("ppt/" + targets[sld.get(R + "id")]))
            sp_tree = tree.find(".//" + P + "spTree")
            counts.append(sum(1 for c in sp_tree if c.tag not in (P + "nvGrpSpPr", P + "grpSpPr")))
        return counts


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    rows = [r for r in kc.rows(corpus) if r["format"] == "ppt" and r["encrypted"] != "yes"
            and "fuzzed" not in r["notes"]]
    files = [os.path.join(corpus, r["path"]) for r in rows]
    protected = [(os.path.join(corpus, r["path"]), r["password"]) for r in kc.rows(corpus)
                 if r["format"] == "ppt" and r["encrypted"] == "yes" and r["scheme"] == "RC4 CryptoAPI"]
    with tempfile.TemporaryDirectory(prefix="kelmo-ppt-officeart-") as out:
        copies_dir = os.path.join(out, "protected")
        os.makedirs(copies_dir)
        copies = {path: ppt_open_checks.plain_copy(path, password, copies_dir) for path, password in protected}
        converted = libreoffice.convert(files + list(copies.values()), "pptx", os.path.join(out, "converted"),
                                        missing_ok=True)
        decrypted = {os.path.abspath(path): converted[os.path.abspath(copy)] for path, copy in copies.items()
                     if os.path.abspath(copy) in converted}
        agree, compared, faults, differences = 0, 0, 0, []
        # Every deck's drawings are listed by one kelmo.
        session = kc.Session(kelmo)
        for path in files:
            try:
                offsets = slide_drawings(path)
            except Exception as error:  # no slide list to follow
                differences.append("%s: slide list not read here (%s)" % (os.path.basename(path), error))
                continue
            ours = kelmo_counts(session, path)
            theirs = libreoffice_counts(converted[os.path.abspath(path)]) if os.path.abspath(path) in converted \
                else None
            if theirs is None:
                differences.append("%s: LibreOffice wrote nothing" % os.path.basename(path))
                continue
            counts = []
            for offset in offsets:
                if offset is None:
                    counts.append(0)
                elif offset not in ours:
                    faults += 1
                    print("%s: no drawing at %d in kelmo's view" % (os.path.basename(path), offset))
                    counts.append(None)
                else:
                    counts.append(ours[offset])
            compared += 1
            if counts == theirs:
                agree += 1
            else:
                differences.append("%s: kelmo %s, LibreOffice %s" % (os.path.basename(path), counts, theirs))
        session.close()
        for line in differences:
            print("differs " + line)
        print("%d of %d presentations agree slide by slide" % (agree, compared))
        # The same conversions serve the slide list, hidden and footer checks.
        dumps = {}
        faults += ppt_document_checks.check(kelmo, files, converted, out, dumps)
        faults += ppt_document_checks.check_second_producer(kelmo, corpus, out)
        # And every slide's and notes page's text, and each slide's effects.
        faults += ppt_text_checks.check(kelmo, files, converted, dumps)
        faults += ppt_animation_checks.check(kelmo, files, converted, out)
        # And each text block's direct formatting.
        faults += ppt_textformat_checks.check(kelmo, files, converted, dumps)
        # And the external object list's hyperlinks.
        faults += ppt_document_checks.check_hyperlinks(files, converted, dumps)
        # And the pictures of each deck's store.
        faults += ppt_pictures_checks.check(kelmo, files, converted)
        # And every deck's text through the model, the protected ones too.
        faults += ppt_open_checks.check(kelmo, [(path, None) for path in files] + protected,
                                        dict(converted, **decrypted))
        faults += ppt_open_checks.check_structure(kelmo, [(path, None) for path in files] + protected)
        shapes = {}
        faults += ppt_open_checks.check_geometry(kelmo, [(path, None) for path in files], converted, shapes)
        # And the formatting the model resolves for each run.
        faults += ppt_format_checks.check(files, converted, shapes)
        faults += ppt_format_checks.check_backgrounds(files, converted, shapes)
        if faults or not compared:
            sys.exit(1)


main()
