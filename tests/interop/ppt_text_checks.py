"""Every slide's and notes page's text of the plain PPT decks, composed from
`kelmo dump FILE records` (tests/readers/ppt_slide_text.py), against
LibreOffice's PPTX conversion of the same decks (made once by
ppt_officeart_libreoffice.py and shared) read as pptx_text_lxml.py reads a
deck: each slide's shapes depth-first, table cells split into their lines,
date, slide number, footer and header placeholders and paragraphs holding a
field left out; spaces at the ends of lines stripped and empty paragraphs
dropped on both sides, the slides compared as multisets of paragraphs and
the notes as lists. One kelmo batch for all decks."""
import datetime
import os
import zipfile

import kelmo_check as kc
import ppt_slide_text as st
import pptx_text_lxml as px

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
LEFT_OUT = {"dt", "sldNum", "ftr", "hdr"}
# LibreOffice adds a slide to a deck that has none.
NO_SLIDE = ("empty.ppt",)


def shown_paragraph(p, now, number):
    """A paragraph's text; one holding a field is left out (None), unless
    `number` is given and its fields are slide numbers, which then show it
    (kelmo's text shows a slide-number field as the number)."""
    fields = p.findall(px.q(A, "fld"))
    if not fields:
        return px.paragraph(p, now)
    if number is None or any(f.get("type") != "slidenum" for f in fields):
        return None
    for f in fields:
        for t in f.findall(px.q(A, "t")):
            t.text = str(number)
    return px.paragraph(p, now)


def lo_shapes(tree, now, out, number=None):
    for c in tree:
        if c.tag == px.q(P, "sp"):
            ph = c.find("./{%s}nvSpPr/{%s}nvPr/{%s}ph" % (P, P, P))
            body = c.find(px.q(P, "txBody"))
            if body is None or (ph is not None and ph.get("type") in LEFT_OUT):
                continue
            for p in body.findall(px.q(A, "p")):
                text = shown_paragraph(p, now, number)
                if text is not None:
                    out.append(text)
        elif c.tag == px.q(P, "grpSp"):
            lo_shapes(c, now, out, number)
        elif c.tag == px.q(P, "graphicFrame"):
            for tc in c.iter(px.q(A, "tc")):
                body = tc.find(px.q(A, "txBody"))
                if body is not None:
                    for p in body.findall(px.q(A, "p")):
                        if p.find(px.q(A, "fld")) is None:
                            out.extend(px.paragraph(p, now).split("\n"))
    return out


def lo_slides(path, numbers=False):
    """Per slide of p:sldIdLst: (paragraphs, notes paragraphs); with
    numbers, slide-number fields show the slide's number."""
    now = datetime.datetime.now()
    with zipfile.ZipFile(path) as zf:
        main = px.main_part(zf)
        root = px.parse(zf, main)
        rels = px.rels(zf, main)
        slides = []
        lst = root.find(px.q(P, "sldIdLst"))
        for sid in lst if lst is not None else []:
            kind, part = rels.get(sid.get(px.q(R, "id")), ("", None))
            tree = px.parse(zf, part).find("./{%s}cSld/{%s}spTree" % (P, P))
            number = len(slides) + 1 if numbers else None
            slides.append((lo_shapes(tree, now, [], number) if tree is not None else [], px.notes(zf, part, now)))
        return slides


def check(kelmo, files, converted, dumps=None):
    """Prints what it compared; returns the number of faults. dumps holds
    the decks' `kelmo dump FILE records` results already run (path:
    result); the others are run here."""
    faults = kc.Faults()
    decks = [path for path in files if os.path.abspath(path) in converted]
    dumps = dumps if dumps is not None else {}
    missing = [path for path in decks if path not in dumps]
    dumps.update(zip(missing, kc.batch(kelmo, [["dump", path, "records"] for path in missing])))
    results = [dumps[path] for path in decks]
    same = same_notes = compared = 0
    for path, result in zip(decks, results):
        name = os.path.basename(path)
        if result.returncode != 0 and b"no DOC or PPT document stream" in result.stderr:
            # A deck of an older format, which LibreOffice reads and kelmo does not.
            print("listed: %s: no PowerPoint Document stream" % name)
            continue
        if result.returncode != 0:
            faults.bad("%s: kelmo dump failed: %s" % (name, result.stderr[:200]))
            continue
        ours = st.compose(kc.lines(result.stdout))
        theirs = lo_slides(converted[os.path.abspath(path)])
        if name in NO_SLIDE and not ours:
            print("listed: %s: no slide; LibreOffice adds %d" % (name, len(theirs)))
            continue
        if len(ours) != len(theirs):
            faults.bad("%s: %d slides, LibreOffice %d" % (name, len(ours), len(theirs)))
            continue
        compared += 1
        text_ok = notes_ok = True
        for n, (mine, (paragraphs, notes)) in enumerate(zip(ours, theirs), 1):
            a, b = st.multiset(mine["paragraphs"]), st.multiset(paragraphs)
            if a != b:
                text_ok = False
                faults.bad("%s slide %d: kelmo only %r; LibreOffice only %r" % (
                    name, n, sorted((a - b).elements())[:5], sorted((b - a).elements())[:5]))
            if st.normal(mine["notes"]) != st.normal(notes):
                notes_ok = False
                faults.bad("%s slide %d notes: kelmo %r, LibreOffice %r" % (
                    name, n, st.normal(mine["notes"])[:3], st.normal(notes)[:3]))
        same += text_ok
        same_notes += notes_ok
    print("decks whose every slide's text equals LibreOffice's: %d of %d; notes: %d" % (same, compared, same_notes))
    faults.check(compared > 0, "no deck's text compared")
    return faults.count
