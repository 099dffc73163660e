# kelmo-check
"""kelmo edit's deck operations against zipfile and lxml.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import io
import os
import posixpath
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
NS = {"p": P, "a": A, "r": R}
FILLS = ["noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"]

# Schema sequences typed in from ECMA-376 (local names; a group per place).
SEQUENCES = {
    (A, "spPr"): [["xfrm"], ["custGeom", "prstGeom"], FILLS, ["ln"], ["effectLst", "effectDag"], ["scene3d"],
                  ["sp3d"], ["extLst"]],
    (P, "spPr"): [["xfrm"], ["custGeom", "prstGeom"], FILLS, ["ln"], ["effectLst", "effectDag"], ["scene3d"],
                  ["sp3d"], ["extLst"]],
    (A, "ln"): [["noFill", "solidFill", "gradFill", "pattFill"], ["prstDash", "custDash"], ["round", "bevel", "miter"],
                ["headEnd"], ["tailEnd"], ["extLst"]],
    (P, "bg"): [["bgPr", "bgRef"]],
    (P, "bgPr"): [FILLS, ["effectLst", "effectDag"], ["extLst"]],
    (P, "cSld"): [["bg"], ["spTree"], ["custDataLst"], ["controls"], ["extLst"]],
    (A, "p"): [["pPr"], ["r", "br", "fld"], ["endParaRPr"]],
    (P, "txBody"): [["bodyPr"], ["lstStyle"], ["p"]],
    (P, "sp"): [["nvSpPr"], ["spPr"], ["style"], ["txBody"], ["extLst"]],
    (P, "pic"): [["nvPicPr"], ["blipFill"], ["spPr"], ["style"], ["extLst"]],
    (A, "xfrm"): [["off"], ["ext"], ["chOff"], ["chExt"]],
}

PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360f8cfc0f01f0005000201a5f1b8d40000000049454e44ae426082")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def ns_of(tag):
    return tag[1:].split("}")[0] if isinstance(tag, str) and tag.startswith("{") else ""


def kelmo_edit(kelmo, source, out, *operations, ok=True):
    args = [kelmo, "edit", source, "-o", out]
    for op in operations:
        args += ["-e", op]
    p = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True)
    check((p.returncode == 0) == ok, "%s %s: status %d %s" % (os.path.basename(source), operations, p.returncode,
                                                             p.stderr.decode(errors="replace").strip()))
    return p


def entries(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist()}


def changed(before, after):
    names = set(before) | set(after)
    return sorted(n for n in names if before.get(n) != after.get(n))


def slide_names(zipped):
    """Slide part names in presentation order."""
    pres = etree.fromstring(zipped["ppt/presentation.xml"])
    rels = etree.fromstring(zipped["ppt/_rels/presentation.xml.rels"])
    targets = {r.get("Id"): r.get("Target") for r in rels}
    return [posixpath.normpath(posixpath.join("ppt", targets[e.get("{%s}id" % R)]))
            for e in pres.iterfind("p:sldIdLst/p:sldId", NS)]


def shape_tree(zipped, part):
    return etree.fromstring(zipped[part]).find("p:cSld/p:spTree", NS)


def drawing_children(tree):
    return [c for c in tree if local(c.tag) in ("sp", "grpSp", "graphicFrame", "cxnSp", "pic", "contentPart",
                                                "AlternateContent")]


def name_of(shape):
    for e in shape.iter("{%s}cNvPr" % P):
        return e.get("name")
    return None


def check_package(path, label):
    """Relationships resolve, media have content types, ids are unique,
    sequences hold."""
    z = entries(path)
    types = etree.fromstring(z["[Content_Types].xml"])
    defaults = {d.get("Extension").lower() for d in types.iterfind("{%s}Default" % CT)}
    overrides = {o.get("PartName").lstrip("/").lower() for o in types.iterfind("{%s}Override" % CT)}
    for name in z:
        if name.startswith("ppt/media/"):
            check(name.rsplit(".", 1)[-1].lower() in defaults or name.lower() in overrides,
                  "%s: %s has no content type" % (label, name))
    for name, data in z.items():
        if not name.endswith(".xml") or not name.startswith("ppt/"):
            continue
        rels_name = posixpath.join(posixpath.dirname(name), "_rels", posixpath.basename(name) + ".rels")
        ids = {}
        if rels_name in z:
            for r in etree.fromstring(z[rels_name]):
                ids[r.get("Id")] = r
        root = etree.fromstring(data)
        seen = set()
        for e in root.iter():
            if not isinstance(e.tag, str):
                continue
            for attribute in ("{%s}id" % R, "{%s}embed" % R):
                value = e.get(attribute)
                if value is None:
                    continue
                check(value in ids, "%s: %s %s names no relationship" % (label, name, value))
                r = ids.get(value)
                if r is not None and r.get("TargetMode") != "External" and local(e.tag) in ("blip", "sldId"):
                    target = posixpath.normpath(posixpath.join(posixpath.dirname(name), r.get("Target")))
                    check(target in z, "%s: %s %s targets missing %s" % (label, name, value, target))
            if local(e.tag) == "cNvPr" and "/slides/" in name:
                check(e.get("id") not in seen, "%s: %s id %s twice" % (label, name, e.get("id")))
                seen.add(e.get("id"))
            sequence = SEQUENCES.get((ns_of(e.tag), local(e.tag)))
            if sequence:
                ranks = []
                for c in e:
                    for i, group in enumerate(sequence):
                        if local(c.tag) in group:
                            ranks.append(i)
                check(ranks == sorted(ranks), "%s: %s %s children out of order" % (label, name, local(e.tag)))


def c14n(element):
    return etree.tostring(element, method="c14n")


def without(root, element):
    element.getparent().remove(element)
    return c14n(root)


def locality(kelmo, corpus, tmp):
    decks = ["poi/slideshow/SampleShow.pptx", "poi/slideshow/shapes.pptx", "generated/gen-pptx-lo-shapes.pptx"]
    for deck in decks:
        source = os.path.join(corpus, deck)
        before = entries(source)
        slides = slide_names(before)
        out = os.path.join(tmp, "out.pptx")

        kelmo_edit(kelmo, source, out, "hide-slide 1")
        after = entries(out)
        check(changed(before, after) == [slides[0]], "%s hide-slide: %s" % (deck, changed(before, after)))
        a, b = etree.fromstring(before[slides[0]]), etree.fromstring(after[slides[0]])
        check(b.get("show") == "0", "%s hide-slide: show %s" % (deck, b.get("show")))
        b.attrib.pop("show")
        a.attrib.pop("show", None)
        check(c14n(a) == c14n(b), "%s hide-slide changed more than the root" % deck)
        check_package(out, deck + " hide")

        kelmo_edit(kelmo, source, out, "move-slide 1 2")
        after = entries(out)
        check(changed(before, after) == ["ppt/presentation.xml"], "%s move-slide: %s" % (deck, changed(before, after)))
        check(slide_names(after) == [slides[1], slides[0]] + slides[2:], "%s move-slide order" % deck)

        kelmo_edit(kelmo, source, out, "delete-slide 1")
        after = entries(out)
        notes = []
        rels = "ppt/slides/_rels/%s.rels" % posixpath.basename(slides[0])
        if rels in before:
            for r in etree.fromstring(before[rels]):
                if r.get("Type").endswith("/notesSlide"):
                    target = posixpath.normpath(posixpath.join("ppt/slides", r.get("Target")))
                    notes += [target, "ppt/notesSlides/_rels/%s.rels" % posixpath.basename(target)]
        allowed = {"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels", "[Content_Types].xml", slides[0], rels}
        allowed |= set(notes)
        check(set(changed(before, after)) <= allowed, "%s delete-slide: %s" % (deck, changed(before, after)))
        check(slides[0] not in after and not any(n in after for n in notes), "%s delete-slide left parts" % deck)
        check_package(out, deck + " delete")

        tree = shape_tree(before, slides[0])
        shapes = drawing_children(tree)
        target = next(i for i, s in enumerate(shapes) if local(s.tag) == "sp")
        kelmo_edit(kelmo, source, out, "shape 1 %d fill=FF0000" % target)
        after = entries(out)
        check(changed(before, after) == [slides[0]], "%s fill: %s" % (deck, changed(before, after)))
        a_root, b_root = etree.fromstring(before[slides[0]]), etree.fromstring(after[slides[0]])
        a_sp = drawing_children(a_root.find("p:cSld/p:spTree", NS))[target]
        b_sp = drawing_children(b_root.find("p:cSld/p:spTree", NS))[target]
        fills = [c for c in b_sp.find("p:spPr", NS) if local(c.tag) in FILLS]
        check(len(fills) == 1 and local(fills[0].tag) == "solidFill"
              and fills[0].find("a:srgbClr", NS).get("val") == "FF0000", "%s fill written" % deck)
        check(without(a_root, a_sp.find("p:spPr", NS)) == without(b_root, b_sp.find("p:spPr", NS)),
              "%s fill changed more than the shape's spPr" % deck)

    # Notes where the slide had none: a copied slide of a deck with a notes
    # master gets a notes page.
    source = os.path.join(corpus, "poi/slideshow/SampleShow.pptx")
    copy = os.path.join(tmp, "copy.pptx")
    kelmo_edit(kelmo, source, copy, "duplicate-slide 1")
    before = entries(copy)
    out = os.path.join(tmp, "out.pptx")
    kelmo_edit(kelmo, copy, out, 'notes 2 "A & B <c> \\"d\\""')
    after = entries(out)
    slides = slide_names(after)
    new = [n for n in changed(before, after) if n not in before]
    check(len(new) == 2 and any(n.startswith("ppt/notesSlides/notesSlide") for n in new), "notes made %s" % new)
    check(set(changed(before, after)) - set(new) <= {"[Content_Types].xml", "ppt/slides/_rels/%s.rels"
                                                    % posixpath.basename(slides[1])},
          "notes changed %s" % changed(before, after))
    text = subprocess.run([kelmo, "text", "--json", out], capture_output=True).stdout.decode()
    check('A & B <c> \\"d\\"' in text, "notes text read back: %s" % text[-200:])
    check_package(out, "notes")
    # A deck without a notes master makes one with its own theme; besides
    # the new parts only the presentation, its relationships, the content
    # types and the slide's relationships change.
    source = os.path.join(corpus, "poi/slideshow/shapes.pptx")
    before = entries(source)
    kelmo_edit(kelmo, source, out, "notes 1 hello")
    after = entries(out)
    slides = slide_names(after)
    new = [n for n in changed(before, after) if n not in before]
    kinds = sorted(posixpath.dirname(n) for n in new if not n.endswith(".rels"))
    check(kinds == ["ppt/notesMasters", "ppt/notesSlides", "ppt/theme"], "notes master made %s" % new)
    check(set(changed(before, after)) - set(new) <= {"[Content_Types].xml", "ppt/presentation.xml",
                                                    "ppt/_rels/presentation.xml.rels", "ppt/slides/_rels/%s.rels"
                                                    % posixpath.basename(slides[0])},
          "notes master changed %s" % changed(before, after))
    text = subprocess.run([kelmo, "text", "--json", out], capture_output=True).stdout.decode()
    check('"hello"' in text, "notes on a deck without a notes master read back: %s" % text[-200:])
    check_package(out, "notes master")


def xml_table(kelmo, corpus, tmp):
    source = os.path.join(corpus, "generated/gen-pptx-lo-shapes.pptx")
    before = entries(source)
    slide = slide_names(before)[0]
    # A fixture: the first shape with a gradient fill and an outline with
    # a fill, a join and both ends; an img7.png already in the media.
    root = etree.fromstring(before[slide])
    sp = drawing_children(root.find("p:cSld/p:spTree", NS))[0]
    props = sp.find("p:spPr", NS)
    for c in list(props):
        if local(c.tag) in FILLS + ["ln"]:
            props.remove(c)
    geometry = props.find("a:prstGeom", NS)
    grad = etree.fromstring('<a:gradFill xmlns:a="%s"><a:gsLst><a:gs pos="0"><a:srgbClr val="000000"/></a:gs>'
                            '</a:gsLst></a:gradFill>' % A)
    ln = etree.fromstring('<a:ln xmlns:a="%s" w="9525"><a:solidFill><a:srgbClr val="000000"/></a:solidFill><a:round/>'
                          '<a:headEnd/><a:tailEnd/></a:ln>' % A)
    geometry.addnext(grad)
    grad.addnext(ln)
    fixture = os.path.join(tmp, "fixture.pptx")
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(fixture, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            zout.writestr(item, etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
                          if item.filename == slide else data)
        zout.writestr("ppt/media/img7.png", PNG)
    image = os.path.join(tmp, "dot.png")
    with open(image, "wb") as f:
        f.write(PNG)
    out = os.path.join(tmp, "table.pptx")
    kelmo_edit(kelmo, fixture, out, "shape 1 0 fill=00FF00 opacity=0.5", "shape 1 0 dash=dash",
               "shape 1 0 head=off tail=none", "shape 1 1 rotate=90", "shape 1 2 rotate=0",
               "shape 1 0 round=0.25 x=-0.5", "add-picture 1 %s 1 1 1 1 \"\"" % image,
               "add-picture 1 %s 2 2 1 1 described" % image, "hide-slide 2", "show-slide 2",
               "shape 2 0 rotate=-30", "shape 2 0 w=nan", ok=False)
    # The last operation is refused (not a finite number): nothing is written.
    check(not os.path.exists(out), "a refused operation wrote the deck")
    # Slides' find has no options, nor has their replace: refused by name.
    refused = kelmo_edit(kelmo, fixture, out, "replace --word a b", ok=False)
    check(b"--word" in refused.stderr and not os.path.exists(out), "replace --word on slides: %r" % refused.stderr)
    kelmo_edit(kelmo, fixture, out, "shape 1 0 fill=00FF00 opacity=0.5", "shape 1 0 dash=dash",
               "shape 1 0 head=off tail=none", "shape 1 1 rotate=90", "shape 1 2 rotate=0",
               "shape 1 0 round=0.25 x=-0.5", "add-picture 1 %s 1 1 1 1 \"\"" % image,
               "add-picture 1 %s 2 2 1 1 described" % image, "hide-slide 2", "show-slide 2",
               "shape 2 0 rotate=-30")
    after = entries(out)
    root = etree.fromstring(after[slide])
    shapes = drawing_children(root.find("p:cSld/p:spTree", NS))
    props = shapes[0].find("p:spPr", NS)
    fills = [c for c in props if local(c.tag) in FILLS]
    check(len(fills) == 1 and local(fills[0].tag) == "solidFill", "gradient became one solidFill")
    rgb = fills[0].find("a:srgbClr", NS)
    check(rgb is not None and rgb.get("val") == "00FF00" and rgb.find("a:alpha", NS).get("val") == "50000",
          "solid colour with alpha")
    line = [local(c.tag) for c in props.find("a:ln", NS)]
    check(line == ["solidFill", "prstDash", "round", "tailEnd"], "outline children %s" % line)
    check(props.find("a:ln/a:tailEnd", NS).get("type") == "none", "tail type none")
    check(props.find("a:prstGeom", NS).get("prst") == "roundRect"
          and props.find("a:prstGeom/a:avLst/a:gd", NS).get("fmla") == "val 25000", "corner 0.25")
    check(props.find("a:xfrm/a:off", NS).get("x") == "-457200", "x -0.5 in")
    x1 = shapes[1].find("p:spPr/a:xfrm", NS)
    check(x1.get("rot") == "5400000", "90 degrees")
    x2 = shapes[2].find("p:spPr/a:xfrm", NS)
    check((x2.get("rot"), x2.get("flipH"), x2.get("flipV")) == ("0", "0", "0"), "0 degrees and both flips")
    pictures = [s for s in shapes if local(s.tag) == "pic"]
    check(len(pictures) == 2, "two pictures")
    rels = {r.get("Id"): r.get("Target") for r in
            etree.fromstring(after["ppt/slides/_rels/%s.rels" % posixpath.basename(slide)])}
    targets = [rels.get(p.find("p:blipFill/a:blip", NS).get("{%s}embed" % R)) for p in pictures]
    check(targets == ["../media/img8.png", "../media/img9.png"], "picture names %s" % targets)
    check("descr" not in pictures[0].find("p:nvPicPr/p:cNvPr", NS).attrib, "no descr for an empty description")
    check(pictures[1].find("p:nvPicPr/p:cNvPr", NS).get("descr") == "described", "descr written")
    second = slide_names(after)[1]
    check(etree.fromstring(after[second]).get("show") == "1", "hide then show")
    rot = drawing_children(shape_tree(after, second))[0].find("./*/a:xfrm", NS).get("rot")
    check(rot == "19800000", "-30 degrees normalised: %s" % rot)
    check_package(out, "table")

    # Z-order among four shapes A, B, C, D at the end of a slide.
    out2 = os.path.join(tmp, "z.pptx")
    ops = ["add-shape 2 rect 0 0 1 1", "add-shape 2 ellipse 0 0 1 1", "add-shape 2 triangle 0 0 1 1",
           "add-shape 2 diamond 0 0 1 1"]
    kelmo_edit(kelmo, source, out2, *ops)
    base = [name_of(s) for s in drawing_children(shape_tree(entries(out2), second))]
    n = len(base)
    a, b, c, d = base[-4:]
    kelmo_edit(kelmo, out2, out, "z-order 2 %d back" % (n - 1))
    check([name_of(s) for s in drawing_children(shape_tree(entries(out), second))] == [d] + base[:-1], "D to back")
    kelmo_edit(kelmo, out2, out, "z-order 2 %d front" % (n - 4))
    check([name_of(s) for s in drawing_children(shape_tree(entries(out), second))][-4:] == [b, c, d, a], "A to front")
    check_package(out2, "shapes")

    # A colour over a picture background.
    kelmo_edit(kelmo, source, out, "background 1 %s" % image, "background 1 FF0000")
    bgpr = etree.fromstring(entries(out)[slide]).find("p:cSld/p:bg/p:bgPr", NS)
    kids = [local(c.tag) for c in bgpr]
    check(kids == ["solidFill", "effectLst"], "background children %s" % kids)
    check_package(out, "background")


def text_edits(kelmo, corpus, tmp):
    source = os.path.join(corpus, "poi/slideshow/SampleShow.pptx")
    out = os.path.join(tmp, "text.pptx")
    # Paragraph 2 is "This bit is in italic green": its run keeps its
    # properties; deleting all of paragraph 0 leaves one empty a:p.
    kelmo_edit(kelmo, source, out, 'insert 3:0 "<&>"', "delete 0:0 24", 'overwrite 3:8 4 "is\\nnow"')
    root = etree.fromstring(entries(out)["ppt/slides/slide1.xml"])
    bodies = root.findall(".//p:txBody", NS)
    first = bodies[0]
    check([local(c.tag) for c in first][:2] == ["bodyPr", "lstStyle"] and len(first.findall("a:p", NS)) == 1
          and first.find("a:p/a:r", NS) is None, "emptied body keeps bodyPr, lstStyle and one a:p")
    paragraph = bodies[1].findall("a:p", NS)[2]
    pieces = ["\n" if local(c.tag) == "br" else "".join(t.text or "" for t in c.iter("{%s}t" % A))
              for c in paragraph if local(c.tag) in ("r", "br")]
    check("".join(pieces) == "<&>This is\nnowis in italic green", "edited paragraph %r" % pieces)
    for r in paragraph.findall("a:r", NS):
        check(r.find("a:rPr", NS).get("i") == "1", "run properties kept")
    kelmo_edit(kelmo, os.path.join(corpus, "poi/slideshow/shapes.pptx"), out, "replace Header Top", ok=False)
    check_package(out, "text")


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    with tempfile.TemporaryDirectory() as tmp:
        locality(kelmo, corpus, tmp)
        xml_table(kelmo, corpus, tmp)
        text_edits(kelmo, corpus, tmp)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
