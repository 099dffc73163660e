#!/usr/bin/python3
"""The dressed slide 2 of pad_pptx.pptx and pad_ppt.ppt in OUT (see
slide_objects_peers.sh): in our PPTX, and in LibreOffice's PPTX of each
saved file, a blue background (p:bg, solid 0000FF), a picture before an
ellipse in p:spTree, the ellipse a quarter of the slide wide at its centre
filled 00AA00 with a line of 38100 EMU FF0000,
the picture half the slide wide with the aspect 4:3 and its media part 500
pixels wide; the PPT's "Pictures" stream holds that PNG (olefile)."""
import io
import os
import struct
import sys
import zipfile

import olefile
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

NS = {
    "p": "http://schemas.openxmlformats.org/presentationml/2006/main",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
}
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def slide_part(package, index):
    """The part name of the slide at index, in presentation order."""
    pres = etree.fromstring(package.read("ppt/presentation.xml"))
    rels = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
    ids = pres.findall("p:sldIdLst/p:sldId", NS)
    target = targets[ids[index].get("{%s}id" % NS["r"])]
    return "ppt/" + target if not target.startswith("/") else target[1:]


def check(path, label, fill="00AA00", background="0000FF"):
    failures = []
    fill_colour = fill
    with zipfile.ZipFile(path) as package:
        size = etree.fromstring(package.read("ppt/presentation.xml")).find("p:sldSz", NS)
        width, height = int(size.get("cx")), int(size.get("cy"))
        part = slide_part(package, 1)
        slide = etree.fromstring(package.read(part))
        colour = slide.find("p:cSld/p:bg//a:solidFill/a:srgbClr", NS)
        if colour is None or colour.get("val").upper() != background:
            failures.append("%s: no solid %s p:bg" % (label, background))
        kinds = []
        for shape in slide.find("p:cSld/p:spTree", NS):
            name = etree.QName(shape).localname
            geometry = shape.find(".//a:prstGeom", NS)
            if name == "pic":
                kinds.append(("picture", shape))
            elif name == "sp" and geometry is not None and geometry.get("prst") == "ellipse":
                kinds.append(("ellipse", shape))
        names = [k for k, _ in kinds]
        if names[-2:] != ["picture", "ellipse"]:
            failures.append("%s: the last picture and ellipse are %s" % (label, names))
            return failures
        rels_name = part.replace("slides/", "slides/_rels/") + ".rels"
        rels = etree.fromstring(package.read(rels_name))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(REL + "Relationship")}
        for kind, shape in kinds[-2:]:
            off, ext = shape.find(".//a:xfrm/a:off", NS), shape.find(".//a:xfrm/a:ext", NS)
            x, y, cx, cy = (int(off.get("x")), int(off.get("y")), int(ext.get("cx")), int(ext.get("cy")))
            centre = (x + cx / 2, y + cy / 2)
            # A point of LibreOffice's rounding either way (12,700 EMU).
            if abs(centre[0] - width / 2) > 12700 or abs(centre[1] - height / 2) > 12700:
                failures.append("%s: the %s is centred at %s" % (label, kind, centre))
            share = 4 if kind == "ellipse" else 2
            if abs(cx - width / share) > 12700:
                failures.append("%s: the %s is %d EMU wide, not %d" % (label, kind, cx, width / share))
            if kind == "ellipse" and abs(cy - cx) > 12700:
                failures.append("%s: the ellipse is %d x %d" % (label, cx, cy))
            if kind == "ellipse":
                fill = shape.find("p:spPr/a:solidFill/a:srgbClr", NS)
                line = shape.find("p:spPr/a:ln", NS)
                line_colour = line.find("a:solidFill/a:srgbClr", NS) if line is not None else None
                if fill is None or fill.get("val").upper() != fill_colour:
                    failures.append("%s: the ellipse is not filled %s" % (label, fill_colour))
                # LibreOffice keeps widths in hundredths of a millimetre
                # (360 EMU): its PPTX of our PPT may say 38160.
                slack = 0 if label.endswith("our PPTX") else 360
                if line is None or abs(int(line.get("w", "0")) - 38100) > slack or line_colour is None \
                        or line_colour.get("val").upper() != "FF0000":
                    failures.append("%s: the ellipse's line is not 38100 EMU FF0000: %s" % (
                        label, etree.tostring(line) if line is not None else None))
            if kind == "picture":
                if abs(cy / cx - 0.75) > 0.01:
                    failures.append("%s: the picture's aspect is %.3f" % (label, cy / cx))
                blip = shape.find(".//a:blip", NS)
                media = os.path.normpath(os.path.join(os.path.dirname(part), targets[blip.get("{%s}embed" % NS["r"])]))
                image = Image.open(io.BytesIO(package.read(media)))
                if image.size != (500, 375):
                    failures.append("%s: the picture's media is %s" % (label, image.size))
    return failures


def png_widths(data):
    """The widths of the PNG pictures the bytes hold."""
    widths, at = [], data.find(b"\x89PNG\r\n\x1a\n")
    while at >= 0:
        if data[at + 12:at + 16] == b"IHDR":
            widths.append(struct.unpack(">I", data[at + 16:at + 20])[0])
        at = data.find(b"\x89PNG\r\n\x1a\n", at + 8)
    return widths


def check_ppt_pictures(binary, label="the PPT"):
    """The PPT's "Pictures" stream holds a PNG 500 pixels wide."""
    with olefile.OleFileIO(binary) as ole:
        if not ole.exists("Pictures"):
            return ["%s has no Pictures stream" % label]
        if 500 not in png_widths(ole.openstream("Pictures").read()):
            return ["%s's Pictures stream holds no PNG 500 pixels wide" % label]
    return []


def main():
    out = sys.argv[1]
    ours = os.path.join(out, "pad_pptx.pptx")
    binary = os.path.join(out, "pad_ppt.ppt")
    failures = check(ours, "our PPTX")
    failures += check_ppt_pictures(binary)
    peer = os.path.join(out, "peer")
    os.makedirs(peer)
    ppt_copy = os.path.join(out, "from_ppt.ppt")
    os.rename(binary, ppt_copy)
    outputs = libreoffice.convert([ours, ppt_copy], "pptx", peer)
    for source, label in ((ours, "LibreOffice's PPTX of our PPTX"), (ppt_copy, "LibreOffice's PPTX of our PPT")):
        if source not in outputs:
            failures.append("%s: not written" % label)
        else:
            failures += check(outputs[source], label)
    for failure in failures:
        print("FAIL:", failure)
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
