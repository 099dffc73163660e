#!/usr/bin/python3
# kelmo-check
"""kelmo edit -e "insert-picture CELL FILE W H" and -e "insert-shape CELL
PRESET W H" on the corpus's openpyxl workbook, read back with openpyxl
(with PIL) and lxml: the picture at its cell with its size and pixels, the
shape's preset geometry in the sheet's drawing part; what the command
refuses (an XLS workbook, bytes that are no picture, a size of 0, an
unknown preset, a range) writes nothing.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'openpyxl', 'PIL')
import os
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree
from PIL import Image
import openpyxl

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def main():
    kelmo = kc.kelmo()
    corpus = kc.corpus('generated/gen-xlsx-openpyxl.xlsx')
    source = os.path.join(corpus, "generated", "gen-xlsx-openpyxl.xlsx")
    xls = os.path.join(corpus, "generated", "gen-xls-xlwt.xls")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        png = os.path.join(scratch, "p.png")
        Image.new("RGB", (30, 20), (250, 10, 10)).save(png)
        out = os.path.join(scratch, "out.xlsx")
        subprocess.run([kelmo, "edit", source, "-o", out, "-e", "insert-picture Formats!C5 %s 2 1" % png,
                        "-e", "insert-shape Formats!E2 triangle 1 0.5"], check=True)
        book = openpyxl.load_workbook(out)
        images = book["Formats"]._images
        got = [(im.anchor._from.col, im.anchor._from.row, im.anchor._from.colOff, im.anchor.ext.cx,
                im.anchor.ext.cy, im.width, im.height) for im in images]
        if got != [(2, 4, 0, 2 * 914400, 914400, 30, 20)]:
            failures.append("the picture reads %r" % got)
        def presets(path):
            with zipfile.ZipFile(path) as archive:
                found = []
                for name in archive.namelist():
                    if name.startswith("xl/drawings/drawing") and name.endswith(".xml"):
                        found += [g.get("prst") for g in etree.fromstring(archive.read(name)).iter(A + "prstGeom")]
                return found
        # The picture's rectangle and the triangle beside what the book had.
        added = presets(out)
        for preset in presets(source):
            added.remove(preset)
        if sorted(added) != ["rect", "triangle"]:
            failures.append("the new objects' presets are %r" % added)
        for words, what in ((xls, "insert-shape A1 ellipse 1 1"), (source, "insert-picture A1 %s 1 1" % source),
                            (source, "insert-picture A1 %s 0 1" % png), (source, "insert-shape A1 nosuch 1 1"),
                            (source, "insert-shape A1:B2 ellipse 1 1")):
            target = os.path.join(scratch, "refused" + os.path.splitext(words)[1])
            refused = subprocess.run([kelmo, "edit", words, "-o", target, "-e", what], capture_output=True)
            if refused.returncode != 1 or os.path.exists(target) or not refused.stderr:
                failures.append("%r was not refused with a message" % what)
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
