#!/usr/bin/python3
"""Fills of the openpyxl conditional-format fixture as LibreOffice prints them.

The fixture is copied with printed grid lines, one page wide, and printed to
PDF; the raster's grid lines give each cell's box, and the colour at the
box's centre must be the fill the cases file gives (white for none).
"""

import json
import os
import subprocess
import sys
import tempfile

import openpyxl

NO_COLOR = 0xFFFFFF00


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
    book = openpyxl.load_workbook(os.path.join(data_dir, "cf_openpyxl_fixture.xlsx"))
    ws = book.active
    ws.print_options.gridLines = True
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 1
    copy = os.path.join(work, "fixture.xlsx")
    book.save(copy)
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", work, copy], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["pdftoppm", "-r", "150", "-f", "1", "-l", "1", os.path.join(work, "fixture.pdf"),
                    os.path.join(work, "page")], check=True)
    ppm = [f for f in os.listdir(work) if f.startswith("page")][0]
    width, height, pixels = read_ppm(os.path.join(work, ppm))

    def pixel(x, y):
        i = (int(y) * width + int(x)) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]

    dark = lambda p: max(p) < 140
    columns = lines([sum(dark(pixel(x, y)) for y in range(0, height, 2)) for x in range(width)], height / 4)
    rows = lines([sum(dark(pixel(x, y)) for x in range(0, width, 2)) for y in range(height)], width / 4)
    failures = 0
    checked = 0
    for expected in sheet["expected"]:
        if "fill" not in expected:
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
        if max(abs(a - b) for a, b in zip(got, want)) > tolerance:
            failures += 1
            print("col %d row %d: LibreOffice %s, ours %s" % (col, row, got, want))
    print("%d fills compared, %d differ" % (checked, failures))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
