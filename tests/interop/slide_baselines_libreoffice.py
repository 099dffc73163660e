"""Where slide text lines stand, against LibreOffice.

A deck is written from a corpus deck's package: one slide per line spacing
(none, 90 % and 150 %), each with a text box per face (Arial, Calibri,
Times New Roman) and size (12 to 44 pt) of two paragraphs "HH", no insets,
anchored at the top. LibreOffice converts it to PPT too. kelmo convert and
LibreOffice draw both files to PDF; each page is rasterised at 8 pixels a
point and, per box, the bottom of the ink of each line (the baseline of an
"H") is found. Ours must stand within max(0.5 pt, 2.5 % of the size) of
LibreOffice's, first and second line alike.

Usage: slide_baselines_libreoffice.py KELMO CORPUS WORKDIR
"""

import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import numpy  # noqa: E402
from PIL import Image  # noqa: E402

TEMPLATE = "poi/slideshow/testPPT.pptx"
FACES = ["Arial", "Calibri", "Times New Roman"]
SIZES = [12, 18, 24, 32, 44]
SPACINGS = [None, 90000, 150000]
EMU = 12700
SCALE = 8


def box_at(row, column):
    """The box's top left corner in points."""
    return 10 + 140 * column, 10 + 175 * row


def slide_xml(spacing):
    shapes = []
    ppr = '<a:pPr><a:lnSpc><a:spcPct val="%d"/></a:lnSpc></a:pPr>' % spacing if spacing else ""
    for row, face in enumerate(FACES):
        for column, size in enumerate(SIZES):
            x, y = box_at(row, column)
            n = 10 + len(shapes)
            p = ('<a:p>%s<a:r><a:rPr lang="en-US" sz="%d"><a:latin typeface="%s"/></a:rPr><a:t>HH</a:t></a:r></a:p>'
                 % (ppr, size * 100, face))
            shapes.append(
                '<p:sp><p:nvSpPr><p:cNvPr id="%d" name="t%d"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>'
                '<p:spPr><a:xfrm><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
                '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody>'
                '<a:bodyPr wrap="none" lIns="0" tIns="0" rIns="0" bIns="0" anchor="t"><a:noAutofit/></a:bodyPr>'
                '<a:lstStyle/>%s%s</p:txBody></p:sp>' % (n, n, x * EMU, y * EMU, 130 * EMU, 160 * EMU, p, p))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
            'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"><p:cSld><p:spTree>'
            '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
            + "".join(shapes) + '</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>')


def write_deck(template, out):
    """The template's package with its three slides replaced, one per spacing."""
    with zipfile.ZipFile(template) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        names = source.namelist()
        for n in (1, 2, 3):
            assert "ppt/slides/slide%d.xml" % n in names, "the template has three slides"
        for item in source.infolist():
            data = source.read(item.filename)
            for n, spacing in enumerate(SPACINGS, 1):
                if item.filename == "ppt/slides/slide%d.xml" % n:
                    data = slide_xml(spacing).encode()
            target.writestr(item, data)


def baselines(pdf, page, work):
    """{(face, size): [bottom of each line's ink, in points from the box's top]}."""
    stem = os.path.join(work, "r%d" % page)
    subprocess.run(["pdftoppm", "-r", str(72 * SCALE), "-f", str(page), "-l", str(page), "-gray", "-singlefile",
                    pdf, stem], check=True, timeout=300)
    ink = numpy.asarray(Image.open(stem + ".pgm")) < 128
    os.remove(stem + ".pgm")
    found = {}
    for row, face in enumerate(FACES):
        for column, size in enumerate(SIZES):
            x, y = box_at(row, column)
            sub = ink[y * SCALE:(y + 170) * SCALE, x * SCALE:(x + 130) * SCALE]
            rows = numpy.where(sub.any(axis=1))[0]
            lines = []
            for k, r in enumerate(rows):
                if k + 1 == len(rows) or rows[k + 1] != r + 1:
                    lines.append((r + 1) / SCALE)
            found[(face, size)] = lines
    return found


def main():
    kelmo, corpus, work = sys.argv[1:4]
    pptx = os.path.join(work, "baselines.pptx")
    write_deck(os.path.join(corpus, TEMPLATE), pptx)
    made = libreoffice.convert([pptx], "ppt", os.path.join(work, "ppt"))[pptx]
    ppt = os.path.join(work, "baselines-ppt.ppt")
    os.replace(made, ppt)
    theirs = libreoffice.convert([pptx, ppt], "pdf", os.path.join(work, "lo"))
    failures = []
    for deck in (pptx, ppt):
        ours = os.path.join(work, "ours-%s.pdf" % os.path.basename(deck))
        result = subprocess.run([kelmo, "convert", deck, ours], capture_output=True, timeout=600)
        if result.returncode != 0:
            failures.append("%s: kelmo convert failed: %s" % (deck, result.stderr.decode(errors="replace")))
            continue
        for page, spacing in enumerate(SPACINGS, 1):
            a, b = baselines(ours, page, work), baselines(theirs[deck], page, work)
            for (face, size), lines in sorted(a.items()):
                limit = max(0.5, 0.025 * size)
                where = "%s spacing %s %s %d pt" % (os.path.basename(deck), spacing or "none", face, size)
                print("%-48s ours %s LibreOffice %s" % (where, lines, b[(face, size)]))
                if len(lines) != 2 or len(b[(face, size)]) != 2:
                    failures.append("%s: lines %s against %s" % (where, lines, b[(face, size)]))
                    continue
                for k in range(2):
                    if abs(lines[k] - b[(face, size)][k]) > limit:
                        failures.append("%s: line %d at %.2f pt, LibreOffice's at %.2f pt"
                                        % (where, k + 1, lines[k], b[(face, size)][k]))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
