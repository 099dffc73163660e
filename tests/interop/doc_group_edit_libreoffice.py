"""The members of a corpus DOC's group edited through the drawing model and
saved (kelmo_doc_group_edit), then read by LibreOffice's DOCX export next
to the original's: every member of the group shows the fill colour
336699, a line of colour CC3300 and 2 points (LibreOffice rounds the width
to a hundredth of a millimetre), a quarter turn and both flips, with the
original's presets and member count; the original shows none of them.

Usage: doc_group_edit_libreoffice.py CORPUS_DIR
"""

import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

# A rectangle and an ellipse in a group, in the main story.
FILE = "poi/document/WithArtShapes.doc"
NS = {"wpg": "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup",
      "wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}


def members(docx):
    """(preset, fill, line colour, line width, rot, flipH, flipV) of each
    shape of the first group."""
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    groups = root.findall(".//wpg:wgp", NS)
    if not groups:
        return None
    out = []
    for wsp in groups[0].findall("wps:wsp", NS):
        pr = wsp.find("wps:spPr", NS)
        xfrm = pr.find("a:xfrm", NS)
        geom = pr.find("a:prstGeom", NS)
        fill = pr.find("a:solidFill/a:srgbClr", NS)
        ln = pr.find("a:ln", NS)
        ln_color = ln.find("a:solidFill/a:srgbClr", NS) if ln is not None else None
        out.append((geom.get("prst") if geom is not None else None,
                    fill.get("val").upper() if fill is not None else None,
                    ln_color.get("val").upper() if ln_color is not None else None,
                    int(ln.get("w", "0")) if ln is not None else 0,
                    int(xfrm.get("rot", "0")) if xfrm is not None else 0,
                    xfrm.get("flipH") == "1" if xfrm is not None else False,
                    xfrm.get("flipV") == "1" if xfrm is not None else False))
    return out


def main():
    corpus = sys.argv[1]
    source = os.path.join(corpus, FILE)
    if not os.path.exists(source):
        kc.skip("%s is not in the corpus" % FILE)
    work = kc.scratch_dir("kelmo-group-edit-")
    edited = os.path.join(work, "edited.doc")
    made = subprocess.run([kc.test_program("kelmo_doc_group_edit"), source, edited], capture_output=True,
                          text=True, timeout=300)
    if made.returncode != 0:
        kc.fail("kelmo_doc_group_edit: %s" % made.stderr.strip())
    original = os.path.join(work, "original.doc")
    with open(source, "rb") as f, open(original, "wb") as g:
        g.write(f.read())
    outputs = libreoffice.convert([original, edited], "docx", work)
    before, after = members(outputs[original]), members(outputs[edited])
    faults = 0
    if not before or not after or len(before) != len(after):
        kc.fail("groups: %s before, %s after" % (before, after))
    for i, (b, a) in enumerate(zip(before, after)):
        wants = {"preset": a[0] == b[0], "fill": a[1] == "336699", "line colour": a[2] == "CC3300",
                 "line width": abs(a[3] - 25400) <= 254, "rotation": a[4] == 5400000,
                 "flips": a[5] and a[6], "original differs": b[1] != "336699" and b[4] != 5400000}
        for what, ok in wants.items():
            if not ok:
                faults += 1
                print("member %d: %s: before %s, after %s" % (i + 1, what, b, a))
    print("%s: %d members of its group edited, read by LibreOffice" % (FILE, len(after)))
    kc.compared(len(after), "members", faults)


main()
