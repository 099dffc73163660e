#!/usr/bin/python3
"""Reads back what a slide view's edits saved (FramesTests'
SlideViewEdits with KELMO_SLIDE_EDITS_OUT): slide 2 of the edited PPTX
read by lxml, and LibreOffice's PPTX of it and of the edited PPT, each
against the same reading of its original. Found on slide 2: five shapes
a quarter of the slide wide, square and centred (a rectangle, a
right-angled triangle, a heptagon, an ellipse, a callout: their presets
in our own file; the PPT without the heptagon, which its records cannot
hold yet); a picture half the slide wide at 3:2 and one at 2:1,
centred, the second lined 0 pt black; every original object but one where it was.

Usage: slide_view_edits_libreoffice.py OUT ORIGINAL.pptx ORIGINAL.ppt
"""
import os
import shutil
import sys
import tempfile
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
NS = {"p": P, "a": A}
# Drawn objects; a group is seen through its members.
KINDS = {"sp", "pic", "cxnSp", "graphicFrame"}


def slide_two(path):
    """The slide size and slide 2's objects: (tag, preset, x, y, cx, cy, line)."""
    with zipfile.ZipFile(path) as z:
        pres = etree.fromstring(z.read("ppt/presentation.xml"))
        size = pres.find("p:sldSz", NS)
        ids = pres.findall("p:sldIdLst/p:sldId", NS)
        rid = ids[1].get(f"{{{R}}}id")
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        target = next(r.get("Target") for r in rels.findall(f"{{{PR}}}Relationship") if r.get("Id") == rid)
        name = "ppt/" + target.lstrip("/").replace("ppt/", "", 1) if not target.startswith("/") else target.lstrip("/")
        slide = etree.fromstring(z.read(name))
    objects = []
    for el in slide.find(".//p:cSld/p:spTree", NS).iter():
        tag = etree.QName(el).localname if isinstance(el.tag, str) else ""
        if tag not in KINDS:
            continue
        xfrm = el.find("p:spPr/a:xfrm", NS)
        if xfrm is None:
            xfrm = el.find("p:grpSpPr/a:xfrm", NS)
        if xfrm is None:
            xfrm = el.find("p:xfrm", NS)
        if xfrm is None or xfrm.find("a:off", NS) is None:
            continue
        off, ext = xfrm.find("a:off", NS), xfrm.find("a:ext", NS)
        geom = el.find("p:spPr/a:prstGeom", NS)
        line = el.find("p:spPr/a:ln", NS)
        objects.append((tag, geom.get("prst") if geom is not None else None, int(off.get("x")), int(off.get("y")),
                        int(ext.get("cx")), int(ext.get("cy")), line))
    return int(size.get("cx")), int(size.get("cy")), objects


def near(o, box, tol):
    return all(abs(a - b) <= tol for a, b in zip(o[2:6], box))


def check(label, edited, original, tol, presets, shapes_made=5, lines=True):
    failures = []
    cx, cy, objects = slide_two(edited)
    _, _, before = slide_two(original)
    side = cx / 4
    square = (cx / 2 - side / 2, cy / 2 - side / 2, side, side)
    shapes = [o for o in objects if near(o, square, tol)]
    if len(shapes) != shapes_made:
        failures.append(f"{label}: {len(shapes)} square shapes, not {shapes_made}: {[o[:2] for o in shapes]}")
    if presets and sorted(o[1] or "" for o in shapes) != sorted(presets):
        failures.append(f"{label}: presets {sorted(o[1] or '' for o in shapes)}")
    for w, h, what in ((cx / 2, cx / 3, "the picture template"), (cx / 2, cx / 4, "the inserted picture")):
        lined = lines and what == "the inserted picture"
        box = (cx / 2 - w / 2, cy / 2 - h / 2, w, h)
        found = [o for o in objects if o[0] == "pic" and near(o, box, tol)]
        if len(found) != 1:
            failures.append(f"{label}: {what} {len(found)} times at {box}")
            continue
        line = found[0][6]
        if not lined:
            continue
        colour = line.find("a:solidFill/a:srgbClr", NS) if line is not None else None
        if line is None or int(line.get("w", "0")) != 0 or colour is None or colour.get("val").upper() != "000000":
            failures.append(f"{label}: {what}'s line is not 0 pt black")
    # The originals: every one but one where it was.
    left = list(objects)
    missing = 0
    for o in before:
        match = next((n for n in left if n[0] == o[0] and near(n, o[2:6], tol)), None)
        if match is None:
            missing += 1
        else:
            left.remove(match)
    if missing != 1:
        failures.append(f"{label}: {missing} original objects gone, not 1")
    if len(left) != shapes_made + 2:
        failures.append(f"{label}: {len(left)} new objects, not {shapes_made + 2}")
    print(f"{label}: {len(shapes)} shapes, {len(before)} originals, {missing} gone")
    return failures


def main():
    out, original_pptx, original_ppt = sys.argv[1:4]
    work = tempfile.mkdtemp()
    try:
        failures = check("our PPTX", os.path.join(out, "edited.pptx"), original_pptx, 1,
                         ["ellipse", "heptagon", "rect", "rtTriangle", "wedgeRectCallout"])
        converted = {}
        for name, path in (("edited_pptx", os.path.join(out, "edited.pptx")), ("original_pptx", original_pptx),
                           ("edited_ppt", os.path.join(out, "edited.ppt")), ("original_ppt", original_ppt)):
            folder = os.path.join(work, name)
            os.makedirs(folder)
            source = os.path.join(folder, "deck" + os.path.splitext(path)[1])
            shutil.copyfile(path, source)
            result = os.path.join(folder, "lo")
            os.makedirs(result)
            converted[name] = libreoffice.convert([source], "pptx", result)[os.path.abspath(source)]
        # LibreOffice keeps hundredths of a millimetre (360 EMU), its
        # position and size each rounded; a PPT keeps master units (1,587.5
        # EMU).
        failures += check("LibreOffice's PPTX of our PPTX", converted["edited_pptx"], converted["original_pptx"], 720,
                          None)
        # A PPT's records have no shape type for a seven-sided polygon: it
        # is not written there (yet). LibreOffice reads a PPT's 0-width
        # line as none; our reader finds it on, black and 0 pt (FramesTests).
        failures += check("LibreOffice's PPTX of our PPT", converted["edited_ppt"], converted["original_ppt"], 1588 + 720,
                          None, shapes_made=4, lines=False)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
