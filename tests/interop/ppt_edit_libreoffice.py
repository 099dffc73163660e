#!/usr/bin/python3
"""kelmo edit FILE.ppt -o OUT.ppt -e OP on corpus decks, each operation
alone, read back by LibreOffice (its PPTX conversion, read with lxml): the
edited slide shows the change and nothing else, every other slide is as
LibreOffice reads it from FILE.

- shape S H fill=FF0000 line=0000FF width=2pt rotate=30 x=1in y=1in: the
  object's a:srgbClr FF0000 fill, a:ln of 2pt (LibreOffice keeps widths in
  hundredths of a millimetre) in 0000FF, rot 1800000, a:off (914400, 914400)
  within LibreOffice's rounding; the slide's other objects unchanged;
- shape S H x=1in y=1in w=2in h=1in: a:off (914400, 914400) and a:ext cx
  1828800 exactly, cy 914400 or more (LibreOffice grows a text box to its
  text);
- z-order S 0 front: the first object becomes the last, the others keep
  their order (objects known by frame and text);
- delete-shape S H: the object is gone, the others unchanged;
- add-shape S hexagon 1in 1in 2in 1in: one more object, last, a hexagon at
  (914400, 914400) of 1828800 by 914400; the others unchanged;
- add-picture S grey.png 1in 1in 2in 1in: one more object, last, a p:pic
  at (914400, 914400) of 1828800 by 914400 whose media is the PNG (SHA-1);
  the others unchanged;
- new-slide S 19: one more slide, at S, holding the Title Slide layout's
  title and subtitle placeholders (empty); every other slide as before;
- new-slide 1 19, then text typed into its title and subtitle: the new
  first slide shows "Typed title" and "Typed subtitle" in them;
- duplicate-slide S: one more slide, after S, whose a:t texts are slide
  S's as LibreOffice reads them; every other slide as before;
- hide-slide S: show="0" on that slide only;
- background S FF00FF: the slide's p:bg a solid FF00FF;
- replace OLD KELMONEW, OLD a word found once in kelmo's text --json of the
  deck: every object's text on its slide is LibreOffice's reading of FILE
  with OLD replaced, the other objects unchanged; where catppt prints OLD
  (outline text), it prints KELMONEW instead;
- notes N "Kelmo notes", N the first slide whose notes have text: that
  slide's notes page reads "Kelmo notes", every slide as before.
- notes M "Kelmo notes", M the first slide whose notes have no text (a
  slide without a notes page; on numbers.ppt, a deck without any, its
  notes master too): the same.

S is the first slide on which kelmo's dump shapes and LibreOffice list the
same number of top-level objects, two or more.

Usage: ppt_edit_libreoffice.py KELMO CORPUS_DIR
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check as kc  # noqa: E402
from lxml import etree  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
NS = {"a": A, "p": P}
DECKS = ["generated/gen-pptx-lo.ppt", "poi/slideshow/42474-2.ppt", "poi/slideshow/bug58144-headers-footers-2007.ppt",
         "poi/slideshow/numbers2.ppt"]
# Decks for first notes alone: no notes page at all.
NOTES_DECKS = ["poi/slideshow/numbers.ppt"]
# LibreOffice keeps lengths in hundredths of a millimetre (360 EMU); a
# turned shape's offset goes through its turn about the centre and back,
# which moves it by a few of them.
SLACK = 720
TURNED_SLACK = 1829


def slides(pptx):
    """Each slide's root element, in presentation order."""
    with zipfile.ZipFile(pptx) as z:
        names = sorted((n for n in z.namelist() if n.startswith("ppt/slides/slide") and n.endswith(".xml")),
                       key=lambda n: int(n[len("ppt/slides/slide"):-4]))
        return [etree.fromstring(z.read(n)) for n in names]


def objects(slide):
    tree = slide.find("p:cSld/p:spTree", NS)
    return [child for child in tree if etree.QName(child).localname in ("sp", "pic", "grpSp", "graphicFrame",
                                                                         "cxnSp")]


def canonical(element):
    """The element without LibreOffice's running ids and names."""
    copy = etree.fromstring(etree.tostring(element))
    for node in copy.iter("{%s}cNvPr" % P):
        node.attrib.pop("id", None)
        node.attrib.pop("name", None)
    # Fields get new ids on every conversion.
    for node in copy.iter("{%s}fld" % A):
        node.attrib.pop("id", None)
    return etree.tostring(copy, method="c14n")


def without_row_heights(element):
    """canonical, table row heights left out: LibreOffice lays out the rows
    of a deck's tables anew when the first slide's notes page gets text (on
    gen-pptx-lo, notes on slide 1 change slide 3's row heights, notes on
    slide 4 do not), while every record but that notes page's is
    byte-identical (readers.ppt_edit_locality)."""
    copy = etree.fromstring(canonical(element))
    for row in copy.iter("{%s}tr" % A):
        row.attrib.pop("h", None)
    return etree.tostring(copy, method="c14n")


def key(element):
    """An object's frame and text: LibreOffice reads a placeholder's
    paragraph defaults differently by its place in the stacking order, so a
    restacked object is known by these."""
    frame = [(n.get("x"), n.get("y"), n.get("cx"), n.get("cy")) for n in element.iter("{%s}off" % A, "{%s}ext" % A)]
    return frame, "".join(element.itertext())


NEW_WORD = "KELMONEW"


def unique_word(text):
    """(slide number, word) of a word of four letters or more found once in
    a deck's text --json, on a slide's shape; or None."""
    slides = json.loads(text)["slides"]
    every = "\n".join(p for s in slides for shape in s["shapes"] for p in shape["paragraphs"])
    every += "\n" + "\n".join(n for s in slides for n in s["notes"])
    for number, s in enumerate(slides, 1):
        for shape in s["shapes"]:
            for paragraph in shape["paragraphs"]:
                for word in re.findall(r"[A-Za-z]{4,}", paragraph):
                    if every.count(word) == 1:
                        return number, word
    return None


def catppt(path):
    """catppt's text of the deck, or None without catppt."""
    if not shutil.which("catppt"):
        return None
    return subprocess.run(["catppt", "-d", "utf-8", path], capture_output=True).stdout.decode("utf-8", "replace")


def notes_text(pptx, number):
    """The text of the body placeholder of slide number's notes page, or
    None."""
    with zipfile.ZipFile(pptx) as z:
        rels = "ppt/slides/_rels/slide%d.xml.rels" % number
        if rels not in z.namelist():
            return None
        for rel in etree.fromstring(z.read(rels)):
            if rel.get("Type", "").endswith("/notesSlide"):
                part = os.path.normpath(os.path.join("ppt/slides", rel.get("Target")))
                page = etree.fromstring(z.read(part))
                bodies = [sp for sp in page.iter("{%s}sp" % P)
                          if sp.find("p:nvSpPr/p:nvPr/p:ph[@type='body']", NS) is not None]
                return "".join(t.text or "" for sp in bodies for t in sp.iter("{%s}t" % A))
    return None


def counts(dump):
    """Top-level objects per slide of kelmo's dump shapes."""
    out, slide = {}, 0
    for line in kc.lines(dump):
        if line.startswith("# slide "):
            slide = int(line.split()[2])
            out[slide] = 0
        elif line.startswith("# "):
            slide = 0
        elif slide and line and not line.startswith((" ", "background")):
            out[slide] += 1
    return out


R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def media(pptx, number, element):
    """The bytes of the part a picture's a:blip embeds, or None."""
    blip = element.find(".//a:blip", NS)
    target = None
    with zipfile.ZipFile(pptx) as z:
        rels = etree.fromstring(z.read("ppt/slides/_rels/slide%d.xml.rels" % number))
        for rel in rels:
            if blip is not None and rel.get("Id") == blip.get("{%s}embed" % R):
                target = os.path.normpath(os.path.join("ppt/slides", rel.get("Target")))
        return z.read(target) if target in z.namelist() else None


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    scratch = kc.scratch_dir("kelmo-ppt-edit-lo-")
    picture = os.path.join(scratch, "grey.png")
    with open(picture, "wb") as f:
        f.write(kc.grey_png(3, 2))
    faults = kc.Faults()
    paths = [os.path.join(corpus, d) for d in DECKS + NOTES_DECKS if os.path.exists(os.path.join(corpus, d))]
    try:
        read = libreoffice.convert(paths, "pptx", os.path.join(scratch, "read"))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    jobs, cases = [], []
    for n, path in enumerate(paths):
        theirs = slides(read[os.path.abspath(path)])
        ours = counts(kc.run(kelmo, "dump", path, "shapes").stdout)
        slide = next((s for s in sorted(ours) if ours[s] >= 2 and s <= len(theirs)
                      and len(objects(theirs[s - 1])) == ours[s]), None)
        notes_only = os.path.relpath(path, corpus) in NOTES_DECKS
        if slide is None and not notes_only:
            print("%s: no slide where kelmo and LibreOffice list the same objects" % os.path.basename(path))
            continue
        ops = () if notes_only else (
            ("shape", "shape %d 1 fill=FF0000 line=0000FF width=2pt rotate=30 x=1in y=1in" % slide),
            ("frame", "shape %d 1 x=1in y=1in w=2in h=1in" % slide),
            ("front", "z-order %d 0 front" % slide), ("delete", "delete-shape %d 1" % slide),
            ("add", "add-shape %d hexagon 1in 1in 2in 1in" % slide),
            ("picture", "add-picture %d %s 1in 1in 2in 1in" % (slide, picture)),
            ("newslide", "new-slide %d 19" % slide), ("duplicate", "duplicate-slide %d" % slide),
            ("hide", "hide-slide %d" % slide),
            ("background", "background %d FF00FF" % slide))
        os.makedirs(os.path.join(scratch, "edited"), exist_ok=True)
        for kind, op in ops:
            out = os.path.join(scratch, "edited", "%d-%s.ppt" % (n, kind))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            jobs.append(["edit", path, "-o", out, "-e", op])
            cases.append((path, theirs, slide, kind, op, out))
        text = kc.run(kelmo, "text", "--json", path).stdout.decode("utf-8")
        word = unique_word(text)
        noted = next((k for k, s in enumerate(json.loads(text)["slides"], 1) if any(s["notes"])), None)
        if noted:
            out = os.path.join(scratch, "edited", "%d-notes.ppt" % n)
            jobs.append(["edit", path, "-o", out, "-e", 'notes %d "Kelmo notes"' % noted])
            cases.append((path, theirs, noted, "notes", 'notes %d "Kelmo notes"' % noted, out))
        bare = next((k for k, s in enumerate(json.loads(text)["slides"], 1) if not any(s["notes"])), None)
        if bare:
            out = os.path.join(scratch, "edited", "%d-first-notes.ppt" % n)
            jobs.append(["edit", path, "-o", out, "-e", 'notes %d "Kelmo notes"' % bare])
            cases.append((path, theirs, bare, "notes", 'notes %d "Kelmo notes"' % bare, out))
        if not notes_only:
            # A new first slide on Title Slide, typed into: its title and
            # subtitle are the deck's paragraphs 0 and 1.
            out = os.path.join(scratch, "edited", "%d-typed.ppt" % n)
            typing = ["new-slide 1 19", 'insert 1:0 "Typed subtitle"', 'insert 0:0 "Typed title"']
            jobs.append(["edit", path, "-o", out] + [w for op in typing for w in ("-e", op)])
            cases.append((path, theirs, 1, "typed", "; ".join(typing), out))
        if word and not notes_only:
            out = os.path.join(scratch, "edited", "%d-replace.ppt" % n)
            jobs.append(["edit", path, "-o", out, "-e", "replace %s %s" % (word[1], NEW_WORD)])
            cases.append((path, theirs, word[0], "replace", "replace %s %s" % (word[1], NEW_WORD), out))
    results = kc.batch(kelmo, jobs)
    made = [case for case, result in zip(cases, results) if result.returncode == 0]
    for case, result in zip(cases, results):
        faults.check(result.returncode == 0, "%s: %s: %s" % (os.path.basename(case[0]), case[4],
                                                             kc.lines(result.stderr)))
    try:
        converted = libreoffice.convert([case[5] for case in made], "pptx", os.path.join(scratch, "converted"),
                                        timeout=600)
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    decks, replaced, noted_decks, pictured, new_slides, typed_decks = set(), [], [], [], [], []
    for path, theirs, slide, kind, op, out in made:
        name = "%s: %s" % (os.path.basename(path), op)
        mine = slides(converted[os.path.abspath(out)])
        if kind == "newslide":
            faults.check(len(mine) == len(theirs) + 1 and all(
                canonical(a) == canonical(b) for a, b in zip(theirs, mine[:slide - 1] + mine[slide:])),
                "%s: %d slides, the others not as LibreOffice read them" % (name, len(mine)))
            added = mine[slide - 1] if len(mine) > slide - 1 else None
            kinds = sorted(ph.get("type") for ph in added.iter("{%s}ph" % P)) if added is not None else None
            texts = "".join(t.text or "" for t in added.iter("{%s}t" % A)) if added is not None else None
            faults.check(kinds in (["subTitle", "title"], ["ctrTitle", "subTitle"]) and texts == "",
                         "%s: the new slide holds %s %r" % (name, kinds, texts))
            new_slides.append(name)
            decks.add(path)
            continue
        if kind == "duplicate":
            faults.check(len(mine) == len(theirs) + 1 and all(
                canonical(a) == canonical(b) for a, b in zip(theirs, mine[:slide] + mine[slide + 1:])),
                "%s: %d slides, the others not as LibreOffice read them" % (name, len(mine)))
            words = lambda tree: ["".join(t.text or "" for t in sp.iter("{%s}t" % A))  # noqa: E731
                                  for sp in tree.iter("{%s}sp" % P)]
            copy = words(mine[slide]) if len(mine) > slide else None
            faults.check(copy == words(theirs[slide - 1]) and any(copy),
                         "%s: the copy holds %r, its source %r" % (name, copy, words(theirs[slide - 1])))
            decks.add(path)
            continue
        if kind == "typed":
            faults.check(len(mine) == len(theirs) + 1 and all(
                canonical(a) == canonical(b) for a, b in zip(theirs, mine[1:])),
                "%s: %d slides, the others not as LibreOffice read them" % (name, len(mine)))
            texts = {}
            for sp in mine[0].iter("{%s}sp" % P) if mine else []:
                ph = sp.find("p:nvSpPr/p:nvPr/p:ph", NS)
                if ph is not None:
                    texts[ph.get("type")] = "".join(t.text or "" for t in sp.iter("{%s}t" % A))
            title = texts.get("ctrTitle", texts.get("title"))
            faults.check(title == "Typed title" and texts.get("subTitle") == "Typed subtitle",
                         "%s: the new slide shows %s" % (name, texts))
            typed_decks.append(name)
            decks.add(path)
            continue
        faults.check(len(mine) == len(theirs), "%s: %d slides, LibreOffice read %d" % (name, len(mine), len(theirs)))
        same = without_row_heights if kind == "notes" else canonical
        for i, (before, after) in enumerate(zip(theirs, mine)):
            if i + 1 != slide:
                faults.check(same(before) == same(after), "%s: slide %d changed" % (name, i + 1))
        before, after = theirs[slide - 1], mine[slide - 1]
        old, new = objects(before), objects(after)
        if kind == "shape":
            faults.check(len(new) == len(old) and all(canonical(a) == canonical(b) for k, (a, b)
                                                      in enumerate(zip(old, new)) if k != 1),
                         "%s: other objects changed" % name)
            shape = new[1] if len(new) > 1 else None
            xfrm = shape.find("p:spPr/a:xfrm", NS) if shape is not None else None
            off = xfrm.find("a:off", NS) if xfrm is not None else None
            fill = shape.findall("p:spPr/a:solidFill/a:srgbClr", NS) if shape is not None else []
            line = shape.find("p:spPr/a:ln", NS) if shape is not None else None
            line_color = line.findall("a:solidFill/a:srgbClr", NS) if line is not None else []
            faults.check(xfrm is not None and xfrm.get("rot") == "1800000", "%s: rot %s" % (
                name, xfrm.get("rot") if xfrm is not None else None))
            faults.check(off is not None and abs(int(off.get("x")) - 914400) <= TURNED_SLACK
                         and abs(int(off.get("y")) - 914400) <= TURNED_SLACK, "%s: a:off %s" % (
                             name, dict(off.attrib) if off is not None else None))
            faults.check([c.get("val").upper() for c in fill] == ["FF0000"], "%s: fill %s" % (
                name, [c.get("val") for c in fill]))
            faults.check(line is not None and abs(int(line.get("w", "0")) - 25400) <= SLACK
                         and [c.get("val").upper() for c in line_color] == ["0000FF"],
                         "%s: line %s %s" % (name, dict(line.attrib) if line is not None else None,
                                             [c.get("val") for c in line_color]))
        elif kind == "frame":
            faults.check(len(new) == len(old) and all(canonical(a) == canonical(b) for k, (a, b)
                                                      in enumerate(zip(old, new)) if k != 1),
                         "%s: other objects changed" % name)
            xfrm = new[1].find("p:spPr/a:xfrm", NS) if len(new) > 1 else None
            box = None if xfrm is None else (xfrm.find("a:off", NS), xfrm.find("a:ext", NS))
            got = None if box is None or box[0] is None or box[1] is None else (
                int(box[0].get("x")), int(box[0].get("y")), int(box[1].get("cx")), int(box[1].get("cy")))
            # LibreOffice grows a text box that does not hold its text.
            faults.check(got is not None and got[:3] == (914400, 914400, 1828800) and got[3] >= 914400,
                         "%s: frame %s" % (name, got))
        elif kind == "front":
            faults.check([key(e) for e in new] == [key(e) for e in old[1:] + old[:1]],
                         "%s: the objects are not in their new order" % name)
        elif kind == "delete":
            faults.check([canonical(e) for e in new] == [canonical(e) for e in old[:1] + old[2:]],
                         "%s: the object is not gone alone" % name)
        elif kind == "add":
            faults.check(len(new) == len(old) + 1 and all(canonical(a) == canonical(b) for a, b in zip(old, new)),
                         "%s: the other objects changed" % name)
            added = new[-1] if len(new) == len(old) + 1 else None
            geometry = added.find("p:spPr/a:prstGeom", NS) if added is not None else None
            off = added.find("p:spPr/a:xfrm/a:off", NS) if added is not None else None
            ext = added.find("p:spPr/a:xfrm/a:ext", NS) if added is not None else None
            faults.check(geometry is not None and geometry.get("prst") == "hexagon", "%s: geometry %s" % (
                name, geometry.get("prst") if geometry is not None else None))
            faults.check(off is not None and ext is not None and (off.get("x"), off.get("y"), ext.get("cx"),
                                                                  ext.get("cy")) == ("914400", "914400", "1828800",
                                                                                     "914400"),
                         "%s: frame %s %s" % (name, off.attrib if off is not None else None,
                                              ext.attrib if ext is not None else None))
        elif kind == "picture":
            faults.check(len(new) == len(old) + 1 and all(canonical(a) == canonical(b) for a, b in zip(old, new)),
                         "%s: the other objects changed" % name)
            added = new[-1] if len(new) == len(old) + 1 else None
            off = added.find("p:spPr/a:xfrm/a:off", NS) if added is not None else None
            ext = added.find("p:spPr/a:xfrm/a:ext", NS) if added is not None else None
            faults.check(added is not None and etree.QName(added).localname == "pic", "%s: the new object is %s" % (
                name, etree.QName(added).localname if added is not None else None))
            faults.check(off is not None and ext is not None and (off.get("x"), off.get("y"), ext.get("cx"),
                                                                  ext.get("cy")) == ("914400", "914400", "1828800",
                                                                                     "914400"),
                         "%s: frame %s %s" % (name, off.attrib if off is not None else None,
                                              ext.attrib if ext is not None else None))
            with open(picture, "rb") as f:
                want = hashlib.sha1(f.read()).hexdigest()
            got = media(converted[os.path.abspath(out)], slide, added) if added is not None else None
            faults.check(got is not None and hashlib.sha1(got).hexdigest() == want, "%s: media SHA-1 %s, not %s" % (
                name, hashlib.sha1(got).hexdigest() if got else None, want))
            pictured.append(name)
        elif kind == "hide":
            faults.check(after.get("show") == "0" and before.get("show") != "0", "%s: show %s" % (
                name, after.get("show")))
            faults.check([canonical(e) for e in new] == [canonical(e) for e in old], "%s: objects changed" % name)
        elif kind == "background":
            colors = after.findall("p:cSld/p:bg/p:bgPr/a:solidFill/a:srgbClr", NS)
            faults.check([c.get("val").upper() for c in colors] == ["FF00FF"], "%s: background %s" % (
                name, [c.get("val") for c in colors]))
            faults.check([canonical(e) for e in new] == [canonical(e) for e in old], "%s: objects changed" % name)
        elif kind == "notes":
            got = notes_text(converted[os.path.abspath(out)], slide)
            faults.check(got == "Kelmo notes", "%s: the notes read %r" % (name, got))
            faults.check(canonical(before) == canonical(after), "%s: the slide changed" % name)
            noted_decks.append(name)
        elif kind == "replace":
            word = op.split()[1]
            faults.check([etree.tostring(e, method="text", encoding="unicode").replace(word, NEW_WORD) for e in old]
                         == [etree.tostring(e, method="text", encoding="unicode") for e in new],
                         "%s: the slide's texts are not LibreOffice's with the word replaced" % name)
            faults.check(sum(canonical(a) != canonical(b) for a, b in zip(old, new)) <= 1,
                         "%s: more than the object holding the word changed" % name)
            printed, edited = catppt(path), catppt(out)
            if printed is not None and word in printed:
                faults.check(NEW_WORD in edited and word not in edited, "%s: catppt prints %s" % (
                    name, "the old word" if word in edited else "no new word"))
                replaced.append(name)
        decks.add(path)
    print("catppt prints the new word of: %s" % (", ".join(replaced) or "none"))
    print("notes checked: %s" % (", ".join(noted_decks) or "none"))
    print("pictures checked: %s" % (", ".join(pictured) or "none"))
    print("new slides checked: %s" % (", ".join(new_slides) or "none"))
    print("typing into new slides checked: %s" % (", ".join(typed_decks) or "none"))
    faults.check(replaced and noted_decks and pictured and new_slides and typed_decks,
                 "no catppt, notes, picture, new-slide or typing case was checked")
    faults.check(len(decks) >= 3, "only %d decks were checked" % len(decks))
    faults.finish(len(made), "PPT edits read by LibreOffice")


if __name__ == "__main__":
    main()
