#!/usr/bin/python3
"""Fills and a connector set through the model of a PPT deck, as LibreOffice
reads them (tests/PPT/tool/PPTFillDecks.cpp writes the deck):

- the linear gradients: `a:gradFill` from red (pos 0) to blue (pos 100000)
  at `a:lin` `ang` 0, 5400000 and 2700000;
- the one following the shape: a `rect` path from the middle
  (`a:fillToRect` 50000 on every side), red to blue;
- the centred ones, which LibreOffice hands on as a picture of the fill:
  red where the gradient starts (the middle, the top left corner), blue at
  the far corner;
- the pattern (dkUpDiag, yellow on navy): the deck's 8 x 8 tile, which
  LibreOffice hands on as a tiled `a:blipFill` whose picture shows the
  preset's rows (0x33, 0x66, 0xCC, 0x99, twice; the high bit leftmost) in
  yellow on navy; or, should it name the preset, `a:pattFill` dkUpDiag with
  those colours;
- the gradient through green: its ends red and blue, and the green stop
  at 50000 when LibreOffice reads the records' shade colours (the version
  installed here reads the ends alone);
- the picture fill: an `a:blipFill` whose picture shows the 2 x 2
  picture's red and green over blue and white;
- the connector: an elbow (`bentConnector3`) whose bend is a quarter of
  the way along (its guide 25000, give or take LibreOffice's rounding).

Shapes are matched by their top left corner (LibreOffice's unit rounds it
by a few hundred EMU).
"""
import io
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check as kc  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
NS = {"a": A, "p": P, "r": R}
RED, BLUE = (255, 0, 0), (0, 0, 255)
YELLOW, NAVY = (255, 255, 0), (0, 0, 128)
STOPS = [("0", "ff0000"), ("100000", "0000ff")]


def near(a, b, within=48):
    return all(abs(x - y) <= within for x, y in zip(a, b))


def stops(fill):
    return [(gs.get("pos"), (gs.find("a:srgbClr", NS).get("val") or "").lower())
            for gs in fill.findall("a:gsLst/a:gs", NS) if gs.find("a:srgbClr", NS) is not None]


def main():
    tool = kc.test_program("kelmo_ppt_fill_decks")
    scratch = kc.scratch_dir("kelmo-ppt-fills-lo-")
    made = subprocess.run([tool, scratch], capture_output=True, text=True)
    if made.returncode != 0:
        kc.fail("kelmo_ppt_fill_decks: %s" % made.stderr.strip())
    lefts = {}
    for line in made.stdout.split("\n"):
        if line.strip():
            kind, left, top = line.split()
            lefts[kind] = (int(left), int(top))
    deck = os.path.join(scratch, "fills.ppt")
    try:
        converted = libreoffice.convert([deck], "pptx", os.path.join(scratch, "converted"))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    faults = kc.Faults()
    with zipfile.ZipFile(converted[os.path.abspath(deck)]) as z:
        slide = etree.fromstring(z.read("ppt/slides/slide1.xml"))
        rels = etree.fromstring(z.read("ppt/slides/_rels/slide1.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter("{%s}Relationship" % PR)}

        def picture(fill):
            blip = fill.find("a:blip", NS)
            target = targets.get(blip.get("{%s}embed" % R)) if blip is not None else None
            if not target:
                return None
            return Image.open(io.BytesIO(z.read("ppt/" + target.replace("../", "")))).convert("RGB")

        shapes = {}
        for shape in list(slide.iter("{%s}sp" % P)) + list(slide.iter("{%s}cxnSp" % P)):
            off = shape.find("p:spPr/a:xfrm/a:off", NS)
            if off is None:
                continue
            for kind, (left, top) in lefts.items():
                if abs(int(off.get("x")) - left) < 2000 and abs(int(off.get("y")) - top) < 2000 and kind not in shapes:
                    if (kind == "connector") == (shape.tag == "{%s}cxnSp" % P):
                        shapes[kind] = shape
        faults.check(sorted(shapes) == sorted(lefts), "LibreOffice shows %s of %s" % (sorted(shapes), sorted(lefts)))

        def fill_of(kind):
            props = shapes[kind].find("p:spPr", NS) if kind in shapes else None
            found = [c for c in props if c.tag.endswith("Fill")] if props is not None else []
            return found[0] if found else None

        for kind, angle in (("linear-0", "0"), ("linear-90", "5400000"), ("linear-45", "2700000")):
            fill = fill_of(kind)
            lin = fill.find("a:lin", NS) if fill is not None else None
            faults.check(fill is not None and fill.tag == "{%s}gradFill" % A and lin is not None
                         and lin.get("ang") == angle and stops(fill) == STOPS,
                         "%s: %s" % (kind, etree.tostring(fill) if fill is not None else None))
        fill = fill_of("shape")
        to = fill.find("a:path/a:fillToRect", NS) if fill is not None else None
        faults.check(fill is not None and to is not None and stops(fill) == STOPS
                     and [to.get(s) for s in "ltrb"] == ["50000"] * 4,
                     "shape: %s" % (etree.tostring(fill) if fill is not None else None))
        # Where each centred gradient starts (red) and a point far from it (blue).
        for kind, start, far in (("centre", (0.5, 0.5), (0, 0)), ("top-left", (0, 0), (1, 1))):
            fill = fill_of(kind)
            image = picture(fill) if fill is not None and fill.tag == "{%s}blipFill" % A else None
            if fill is not None and fill.tag == "{%s}gradFill" % A:
                faults.bad("%s: LibreOffice now writes a gradient (%s): check it here" % (kind, etree.tostring(fill)))
                continue
            if not faults.check(image is not None, "%s: no picture of the fill" % kind):
                continue
            w, h = image.size
            at = lambda p: image.getpixel((min(int(p[0] * w), w - 1), min(int(p[1] * h), h - 1)))
            faults.check(near(at(start), RED) and near(at(far), BLUE),
                         "%s: %s at the start, %s far from it" % (kind, at(start), at(far)))
        fill = fill_of("three-stops")
        got = stops(fill) if fill is not None else None
        faults.check(got in ([STOPS[0], ("50000", "00ff00"), STOPS[1]], STOPS), "three-stops: %s" % got)
        print("three stops read as %s" % got)
        fill = fill_of("pattern")
        if fill is not None and fill.tag == "{%s}pattFill" % A:
            colours = [(c.find("a:srgbClr", NS).get("val") or "").lower() if c.find("a:srgbClr", NS) is not None
                       else None for c in (fill.find("a:fgClr", NS), fill.find("a:bgClr", NS)) if c is not None]
            faults.check(fill.get("prst") == "dkUpDiag" and colours == ["ffff00", "000080"],
                         "pattern: %s" % etree.tostring(fill))
        elif faults.check(fill is not None and fill.tag == "{%s}blipFill" % A and fill.find("a:tile", NS) is not None,
                          "pattern: no tiled picture (%s)" % (etree.tostring(fill) if fill is not None else None)):
            image = picture(fill)
            rows = [0x33, 0x66, 0xCC, 0x99] * 2
            want = [[YELLOW if rows[y] & (0x80 >> x) else NAVY for x in range(8)] for y in range(8)]
            got = [[image.getpixel((x, y)) for x in range(8)] for y in range(8)] if image and image.size == (8, 8) \
                else None
            faults.check(got == want, "pattern: the tile LibreOffice shows is %s" % (
                got if got is not None else (image.size if image else None)))
        fill = fill_of("picture")
        image = picture(fill) if fill is not None and fill.tag == "{%s}blipFill" % A else None
        if faults.check(image is not None, "picture: %s" % (etree.tostring(fill) if fill is not None else None)):
            w, h = image.size
            corners = [image.getpixel(p) for p in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))]
            faults.check(all(near(a, b) for a, b in zip(corners, [RED, (0, 255, 0), BLUE, (255, 255, 255)])),
                         "picture: its corners are %s" % corners)
        if "connector" in shapes:
            geometry = shapes["connector"].find("p:spPr/a:prstGeom", NS)
            guides = [g.get("fmla") for g in geometry.findall("a:avLst/a:gd", NS)] if geometry is not None else []
            # LibreOffice's own unit rounds the guide by a few thousandths.
            faults.check(geometry is not None and geometry.get("prst") == "bentConnector3" and len(guides) == 1
                         and guides[0].startswith("val ") and abs(int(guides[0][4:]) - 25000) <= 50,
                         "connector: %s" % (etree.tostring(geometry) if geometry is not None else None))
    print("LibreOffice's reading of %d shapes checked" % len(shapes))
    faults.finish(len(lefts), "PPT fills and connectors read by LibreOffice")


if __name__ == "__main__":
    main()
