#!/usr/bin/python3
# kelmo-check
"""kelmo edit -e "move-object SHEET N CELL DX DY" on the corpus's openpyxl
workbook, read back with lxml: the moved anchor holds the new cell and EMU
offsets, and every other entry of the package keeps its bytes.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree

XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"


def anchors(data):
    root = etree.fromstring(data)
    out = []
    for anchor in root:
        start = anchor.find(XDR + "from")
        if start is None:
            continue
        out.append(tuple(int(start.find(XDR + name).text) for name in ("col", "colOff", "row", "rowOff")))
    return out


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus('generated/gen-xlsx-openpyxl.xlsx')
    source = os.path.join(corpus, "generated", "gen-xlsx-openpyxl.xlsx")
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "moved.xlsx")
        subprocess.run([kelmo, "edit", source, "-o", out, "-e", "move-object Chart 1 D8 0.5 0.25"], check=True)
        before, after = zipfile.ZipFile(source), zipfile.ZipFile(out)
        old = anchors(before.read("xl/drawings/drawing1.xml"))
        new = anchors(after.read("xl/drawings/drawing1.xml"))
        want = list(old)
        want[1] = (3, 457200, 7, 228600)
        if new != want:
            failures.append("anchors %r, expected %r" % (new, want))
        for name in before.namelist():
            if name != "xl/drawings/drawing1.xml" and before.read(name) != after.read(name):
                failures.append(name + " changed")
        # An object the sheet does not have is refused, and nothing written.
        refused = subprocess.run([kelmo, "edit", source, "-o", out + "2", "-e", "move-object Chart 9 A1"],
                                 capture_output=True)
        if refused.returncode == 0 or os.path.exists(out + "2"):
            failures.append("a missing object was not refused")
    for line in failures:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
