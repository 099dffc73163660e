"""Page borders and column separators against LibreOffice, at 192 dpi.

python-docx and lxml write documents with a single page border measured
from the page edge and one measured from the text (3 and 2 points thick),
and with two- and three-column sections whose separator flag is on, the
columns filled with text. Page 1 of each is drawn by `kelmo convert
--page 1 --dpi 192` and by LibreOffice (its PDF through `pdftoppm -r 192`).
A stroke is a run of pixel columns (or rows) inked over at least 95 % of a
band across the middle of the page: rows 40-60 % of the height for the
vertical strokes (left and right border, separators), columns 40-60 % of
the width for the horizontal ones (top and bottom border). Every stroke of
LibreOffice's page must be matched by one of ours starting within 1 px
and as thick within 1 px, and ours must add none.

Usage: page_furniture_libreoffice.py KELMO WORKDIR
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
DPI = 192
TEXT = ("The columns hold enough words to run from the top margin to the bottom of the page, "
        "so that the rule between them is as tall as the text beside it. ")


def element(name, **attrs):
    from lxml import etree
    e = etree.Element(f"{{{W}}}{name}")
    for key, value in attrs.items():
        e.set(f"{{{W}}}{key}", str(value))
    return e


def make(path, border=None, columns=1):
    import docx
    document = docx.Document()
    sect = document.sections[0]._sectPr
    if border:
        offset, size, space = border
        borders = element("pgBorders", offsetFrom=offset)
        for side in ("top", "left", "bottom", "right"):
            borders.append(element(side, val="single", sz=size, space=space, color="000000"))
        # Before the section's column and grid settings, as the schema orders them.
        sect.insert(len(sect.findall(f"{{{W}}}pgSz")) + len(sect.findall(f"{{{W}}}pgMar")), borders)
    if columns > 1:
        for old in sect.findall(f"{{{W}}}cols"):
            sect.remove(old)
        sect.append(element("cols", num=columns, space=720, sep=1))
    paragraphs = 3 if columns == 1 else 14 * columns
    for _ in range(paragraphs):
        document.add_paragraph(TEXT * 2)
    document.save(path)


def strokes(image, vertical):
    """[(start, thickness)] of the lines inked across the middle band."""
    import numpy
    ink = numpy.asarray(image.convert("L")) < 128
    h, w = ink.shape
    if vertical:
        band = ink[int(h * 0.4):int(h * 0.6), :]
        share = band.mean(axis=0)
    else:
        band = ink[:, int(w * 0.4):int(w * 0.6)]
        share = band.mean(axis=1)
    found, start = [], None
    for i, value in enumerate(list(share) + [0]):
        if value >= 0.95 and start is None:
            start = i
        elif value < 0.95 and start is not None:
            found.append((start, i - start))
            start = None
    return found


def main(kelmo, work):
    from PIL import Image
    cases = [("border-page", dict(border=("page", 24, 24))),
             ("border-text", dict(border=("text", 16, 4))),
             ("columns-2", dict(columns=2)),
             ("columns-3", dict(columns=3))]
    paths = {}
    for name, options in cases:
        paths[name] = os.path.join(work, name + ".docx")
        make(paths[name], **options)
    converted = libreoffice.convert(list(paths.values()), "pdf", os.path.join(work, "lo"))
    faults = []
    for name, _ in cases:
        path = paths[name]
        ours_png = os.path.join(work, name + ".ours.png")
        subprocess.run([kelmo, "convert", path, ours_png, "--page", "1", "--dpi", str(DPI)], check=True,
                       capture_output=True, timeout=300)
        if path not in converted:
            faults.append(f"{name}: LibreOffice wrote no PDF")
            continue
        stem = os.path.join(work, name + ".lo")
        # As PPM: a PNG's pixels, without compressing the page only to read it.
        subprocess.run(["pdftoppm", "-r", str(DPI), "-f", "1", "-l", "1", "-singlefile", converted[path], stem],
                       check=True, timeout=120)
        ours, theirs = Image.open(ours_png), Image.open(stem + ".ppm")
        for vertical in (True, False):
            a, b = strokes(ours, vertical), strokes(theirs, vertical)
            kind = "vertical" if vertical else "horizontal"
            print(f"{name} {kind}: ours {a}, LibreOffice's {b}")
            unmatched = list(a)
            for start, thick in b:
                match = next((s for s in unmatched if abs(s[0] - start) <= 1 and abs(s[1] - thick) <= 1), None)
                if match is None:
                    faults.append(f"{name}: LibreOffice's {kind} stroke at {start} ({thick} px) has no match in ours {a}")
                else:
                    unmatched.remove(match)
            for extra in unmatched:
                faults.append(f"{name}: our {kind} stroke at {extra[0]} ({extra[1]} px) is not LibreOffice's {b}")
        expected = {"border-page": (2, 2), "border-text": (2, 2), "columns-2": (1, 0), "columns-3": (2, 0)}[name]
        got = (len(strokes(ours, True)), len(strokes(ours, False)))
        if got != expected:
            faults.append(f"{name}: ours has {got} vertical and horizontal strokes, not {expected}")
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
