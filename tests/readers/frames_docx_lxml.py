# kelmo-check
"""Floating items moved, resized and turned by touches on their frames
(FrameDocument.* of FramesTests, which writes the file before and after the
touches) read back through lxml with the EMU values the touches give: the
moved item's position offsets, the resized picture's wp:extent and a:ext,
the turned shape's a:xfrm/@rot; the floating VML shape nobody touched keeps
its absolute place. python-docx opens both files with the same text, and
the picture part is unchanged."""
import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os
import zipfile

import docx
from lxml import etree

NS = {
    "w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "wp": "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
    "v": "urn:schemas-microsoft-com:vml",
}
EMU = 914400


def anchors(path):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    return root, root.findall(".//wp:anchor", NS)


def offsets(anchor):
    return [int(anchor.find("wp:position%s/wp:posOffset" % axis, NS).text) for axis in "HV"]


def extents(anchor):
    outer = anchor.find("wp:extent", NS)
    inner = anchor.find(".//a:xfrm/a:ext", NS)
    return [int(outer.get("cx")), int(outer.get("cy")), int(inner.get("cx")), int(inner.get("cy"))]


def rotation(anchor):
    xfrm = anchor.find(".//a:xfrm", NS)
    return int(xfrm.get("rot", "0"))


if __name__ == "__main__":
    work = kc.scratch_dir()
    kc.gtest(kc.test_program("FramesTests"), "FrameDocument.*", {"KELMO_FRAMES_OUTPUT": work})
    before, after = os.path.join(work, "before.docx"), os.path.join(work, "after.docx")
    faults = kc.Faults()
    _, old = anchors(before)
    root, new = anchors(after)
    if len(old) != 3 or len(new) != 3:
        kc.fail("expected three DrawingML anchors, found %d before and %d after" % (len(old), len(new)))
    faults.check(offsets(new[0]) == [2 * EMU, int(1.5 * EMU)], "moved item's offsets %r" % offsets(new[0]))
    faults.check(extents(new[0]) == extents(old[0]), "moved item keeps its size %r" % extents(new[0]))
    faults.check(offsets(new[1]) == offsets(old[1]), "resized item keeps its place %r" % offsets(new[1]))
    faults.check(extents(new[1]) == [3 * EMU, 2 * EMU] * 2, "resized item's extents %r" % extents(new[1]))
    faults.check(rotation(new[2]) == 5400000, "turned item's rotation %r" % rotation(new[2]))
    faults.check(offsets(new[2]) == offsets(old[2]) and extents(new[2]) == extents(old[2]),
                 "turned item keeps place and size %r %r" % (offsets(new[2]), extents(new[2])))
    faults.check(rotation(new[0]) == 0 and rotation(new[1]) == 0, "others not turned")
    vml = root.findall(".//v:rect", NS)
    style = vml[0].get("style", "") if vml else ""
    faults.check("margin-left:36pt" in style and "margin-top:504pt" in style, "VML shape keeps its place: " + style)
    text = lambda path: [p.text for p in docx.Document(path).paragraphs]
    faults.check(text(before) == text(after), "python-docx reads the same text %r %r" % (text(before), text(after)))
    with zipfile.ZipFile(before) as b, zipfile.ZipFile(after) as a:
        faults.check(b.read("word/media/image1.png") == a.read("word/media/image1.png"), "picture part unchanged")
    faults.finish(faults.checked, "placement values")
