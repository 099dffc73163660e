#!/usr/bin/python3
"""Fills of the openpyxl conditional-format fixture as LibreOffice prints them.

The fixture is copied with printed grid lines, one page wide, and printed to
PDF; the raster's grid lines give each cell's box, and the colour at the
box's centre must be the fill the cases file gives (white for none).
"""

import atexit
import json
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

NO_COLOR = 0xFFFFFF00

# Cells (column, row, zero-based) where we differ from LibreOffice on purpose.
KNOWN = {
    (18, 1): "a containsText rule searches case-sensitively, so A does not contain a; LibreOffice ignores case",
}


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4][-width * height * 3:]


def lines(counts, length):
    found, run = [], []
    for i, count in enumerate(counts):
        if count > length * 0.5:
            run.append(i)
        elif run:
            found.append(sum(run) / len(run))
            run = []
    if run:
        found.append(sum(run) / len(run))
    return found


def main():
    data_dir = sys.argv[1]
    cases = json.load(open(os.path.join(data_dir, "cf_openpyxl.json")))
    sheet = [s for s in cases["sheets"] if s["source"].startswith("fixture!")][0]
    scale_columns = {c for r in sheet["rules"] if r["typeName"] == "colorScale" for c in range(r["ranges"][0][0], r["ranges"][0][2] + 1)}
    work = tempfile.mkdtemp()
    atexit.register(shutil.rmtree, work, True)
    book = openpyxl.load_workbook(os.path.join(data_dir, "cf_openpyxl_fixture.xlsx"))
    ws = book.active
    ws.print_options.gridLines = True
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 1
    copy = os.path.join(work, "fixture.xlsx")
    book.save(copy)
    pdf = libreoffice.convert([copy], "pdf", work)[copy]
    subprocess.run(["pdftoppm", "-r", "150", "-f", "1", "-l", "1", pdf, os.path.join(work, "page")], check=True)
    ppm = [f for f in os.listdir(work) if f.startswith("page")][0]
    width, height, pixels = read_ppm(os.path.join(work, ppm))

    def pixel(x, y):
        i = (int(y) * width + int(x)) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]

    dark = lambda p: max(p) < 140
    # Row lines first: the grid fills the page's width but only the top of
    # its height, so column lines are looked for between the first and the
    # last row line.
    rows = lines([sum(dark(pixel(x, y)) for x in range(0, width, 2)) for y in range(height)], width / 4)
    if len(rows) < 2:
        print("FAIL: no grid lines found on LibreOffice's page")
        return 1
    top, bottom = int(rows[0]), int(rows[-1])
    columns = lines([sum(dark(pixel(x, y)) for y in range(top, bottom, 2)) for x in range(width)],
                    (bottom - top) / 2)
    failures = 0
    checked = 0
    for expected in sheet["expected"]:
        # A data bar is drawn over the cell, not a fill.
        if "fill" not in expected or expected.get("bar") is not None:
            continue
        col, row = expected["col"], expected["row"]
        if col + 1 >= len(columns) or row + 1 >= len(rows):
            continue
        x = (columns[col] + columns[col + 1]) / 2
        y = (rows[row] + rows[row + 1]) / 2
        fill = expected["fill"]
        want = (255, 255, 255) if fill == NO_COLOR else ((fill >> 24) & 255, (fill >> 16) & 255, (fill >> 8) & 255)
        got = pixel(x, y)
        tolerance = 12 if col in scale_columns else 3
        checked += 1
        differs = max(abs(a - b) for a, b in zip(got, want)) > tolerance
        if (col, row) in KNOWN:
            print("known difference: col %d row %d: LibreOffice %s, ours %s (%s)%s"
                  % (col, row, got, want, KNOWN[(col, row)], "" if differs else "; now agrees"))
        elif differs:
            failures += 1
            print("col %d row %d: LibreOffice %s, ours %s" % (col, row, got, want))
    print("compared %d fills, %d differ" % (checked, failures))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
