"""Pictures on XLS sheets: LibreOffice writes an XLS workbook from an
openpyxl one whose sheets hold pictures anchored to their cells (a red one
beside a few cells, a green one far down and right of them, and a sheet of
a blue picture and no cells), and a corpus workbook of pictures
(SimpleWithImages-mac.xls). kelmo and LibreOffice print each to PDF:

  pages     the same number of pages (the pictures reach pages of their
            own, which print as cells do);
  pictures  on the fixture's pages rasterised at 36 dpi, each picture's
            colour covers at least 80 % of the pixels LibreOffice gives it
            on the same page, and about where LibreOffice puts it (the
            centres within 6 pixels).
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

libreoffice.skip_unless_available(uno=False)
kc.need_modules("openpyxl", "PIL", "numpy")
pdfinfo, pdftoppm = kc.need_programs("pdfinfo", "pdftoppm", package="poppler-utils")

import numpy  # noqa: E402
import openpyxl  # noqa: E402
from openpyxl.drawing.image import Image as SheetImage  # noqa: E402
from PIL import Image  # noqa: E402

COLOURS = {"red": (220, 30, 30), "green": (30, 170, 60), "blue": (30, 60, 220)}


def make_fixture(work):
    book = openpyxl.Workbook()
    first = book.active
    first.title = "Cells"
    for row in range(1, 6):
        first.cell(row=row, column=1, value="Item %d" % row)
        first.cell(row=row, column=2, value=row * 10)
    pictures = (("Cells", "red", "D2", 160, 120), ("Cells", "green", "P70", 200, 90),
                ("Picture", "blue", "C4", 240, 180))
    second = book.create_sheet("Picture")
    sheets = {"Cells": first, "Picture": second}
    for sheet, colour, cell, width, height in pictures:
        png = os.path.join(work, "%s.png" % colour)
        Image.new("RGB", (width, height), COLOURS[colour]).save(png)
        picture = SheetImage(png)
        picture.width, picture.height = width, height
        sheets[sheet].add_image(picture, cell)
    xlsx = os.path.join(work, "pictures.xlsx")
    book.save(xlsx)
    made = libreoffice.convert([xlsx], "xls", os.path.join(work, "xls"))
    if not made.get(xlsx) or not os.path.exists(made[xlsx]):
        kc.fail("LibreOffice wrote no XLS of the fixture")
    return made[xlsx]


def page_count(pdf):
    done = subprocess.run([pdfinfo, pdf], capture_output=True, text=True, timeout=120)
    found = re.search(r"^Pages:\s+(\d+)", done.stdout, re.M)
    return int(found.group(1)) if found else 0


def colour_pixels(pdf, page, work, tag):
    """Per colour of the fixture, the (y, x) of the page's pixels near it."""
    prefix = os.path.join(work, "page-%s-%d" % (tag, page))
    subprocess.run([pdftoppm, "-r", "36", "-png", "-singlefile", "-f", str(page), "-l", str(page), pdf, prefix],
                   capture_output=True, timeout=120)
    pixels = numpy.asarray(Image.open(prefix + ".png").convert("RGB")).astype(int)
    os.remove(prefix + ".png")
    out = {}
    for name, rgb in COLOURS.items():
        near = (numpy.abs(pixels - numpy.array(rgb)).sum(axis=2) < 60)
        out[name] = numpy.argwhere(near)
    return out


work = kc.scratch_dir("kelmo-xls-pictures-")
fixture = make_fixture(work)
# The corpus workbook where the shared folder is given.
corpus_book = os.path.join(kc.corpus_dir(), "poi", "spreadsheet", "SimpleWithImages-mac.xls") if kc.shared_dir() else ""
books = [fixture] + ([corpus_book] if os.path.exists(corpus_book) else [])
os.environ["PAPERSIZE"] = "letter"
theirs = libreoffice.convert(books, "pdf", os.path.join(work, "lo"))
faults = []
compared = 0
for i, book in enumerate(books):
    mine = os.path.join(work, "ours-%d.pdf" % i)
    done = kc.run_kelmo("convert", book, mine, text=True)
    if done.returncode != 0 or not os.path.exists(mine):
        faults.append("kelmo convert %s failed: %s" % (os.path.basename(book), done.stderr.strip()[-300:]))
        continue
    lo = theirs.get(book)
    if not lo:
        faults.append("LibreOffice printed no PDF of %s" % os.path.basename(book))
        continue
    a, b = page_count(mine), page_count(lo)
    print("%s: %d pages, LibreOffice %d" % (os.path.basename(book), a, b))
    compared += 1
    if a != b:
        faults.append("%s prints on %d pages, LibreOffice's on %d" % (os.path.basename(book), a, b))
        continue
    if book != fixture:
        continue
    for page in range(1, a + 1):
        ours_px = colour_pixels(mine, page, work, "o")
        lo_px = colour_pixels(lo, page, work, "t")
        for name in COLOURS:
            want, got = lo_px[name], ours_px[name]
            if len(want) < 20:
                continue
            compared += 1
            share = len(got) / len(want)
            print("  page %d %s: %d pixels, LibreOffice %d" % (page, name, len(got), len(want)))
            if share < 0.8:
                faults.append("page %d: the %s picture covers %d pixels, LibreOffice's %d"
                              % (page, name, len(got), len(want)))
                continue
            shift = numpy.abs(got.mean(axis=0) - want.mean(axis=0)).max()
            if shift > 6:
                faults.append("page %d: the %s picture stands %.0f pixels from LibreOffice's" % (page, name, shift))
if faults:
    kc.fail("; ".join(faults))
kc.compared(compared, "pages and pictures", 0)
