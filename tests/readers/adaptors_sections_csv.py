# kelmo-check
"""The section adaptors against python-docx: page width and height, the
four margins and the column count (the last w:cols/@w:num, 1 when absent) of every
section of gen-docx-pydocx-sections.docx and of every plain corpus DOCX
python-docx reads, within 1e-4 inch where python-docx gives a value. Then
Python's csv module against SpreadsheetCSV::documentFromFile on the corpus
CSV files: each field is the cell's text, or the same number where the
cell shows a typed number, or a formula (leading "=") the sheet evaluated;
a missing trailing field is an empty one, and trailing rows of empty
fields hold no cells."""

import kelmo_check as kc
kc.need_modules("docx")
import csv
import json
import math
import os
import docx
from docx.oxml.ns import qn

corpus = kc.corpus()
probe = kc.test_program("kelmo_adaptor_probe")
check = kc.Faults()

# ---- Sections
paths = [p for _, p in kc.files(corpus, "docx")]
sections_file = os.path.join(corpus, "generated", "gen-docx-pydocx-sections.docx")
if sections_file not in paths:
    kc.fail("gen-docx-pydocx-sections.docx is not in the corpus")
ours = {}
p = kc.run(probe, "sections", *paths, text=True)
if p.returncode != 0:
    kc.fail("kelmo_adaptor_probe sections ended with status %d: %s" % (p.returncode, p.stderr[-2000:]))
for line in kc.lines(p.stdout):
    path, rest = line.split("\t")
    ours.setdefault(path, []).append(rest.split())

EMU = 914400.0
compared_sections = 0
files_compared = 0
for path in paths:
    name = os.path.relpath(path, corpus)
    try:
        theirs = docx.Document(path).sections
        theirs = list(theirs)
    except Exception:
        continue  # python-docx does not read it: nothing to compare with
    got = ours.get(path, [])
    if got and got[0][0] == "unopened":
        check.bad("%s: python-docx reads it, the adaptor does not (code %s)" % (name, got[0][1]))
        continue
    files_compared += 1
    # A body without w:sectPr is one section of the defaults.
    if not theirs:
        check.check(len(got) == 1, "%s: %d sections for a body without sectPr" % (name, len(got)))
        continue
    if not check.check(len(got) == len(theirs), "%s: %d sections, python-docx %d" % (name, len(got), len(theirs))):
        continue
    for index, (section, fields) in enumerate(zip(theirs, got)):
        values = [float(v) for v in fields[1:7]]
        expected = [section.page_width, section.page_height, section.top_margin, section.bottom_margin,
                    section.left_margin, section.right_margin]
        labels = ["width", "height", "top", "bottom", "left", "right"]
        for label, value, length in zip(labels, values, expected):
            if length is None:
                continue
            check.check(abs(value - length / EMU) < 1e-4, "%s section %d: %s %.6f, python-docx %.6f"
                        % (name, index, label, value, length / EMU))
        # A w:cols repeated (the generator's raw XML) counts by its last.
        cols = section._sectPr.findall(qn("w:cols"))
        num = cols[-1].get(qn("w:num")) if cols else None
        check.check(int(fields[7]) == (int(num) if num else 1),
                    "%s section %d: %s columns, python-docx %s" % (name, index, fields[7], num or 1))
        compared_sections += 1
print("%d sections of %d DOCX files compared with python-docx" % (compared_sections, files_compared))

# ---- CSV
def number(text):
    try:
        value = float(text.replace(",", ""))
        return value if math.isfinite(value) else None
    except ValueError:
        return None


csv_files = [p for _, p in kc.files(corpus, "csv")]
fields = 0
for path in csv_files:
    name = os.path.relpath(path, corpus)
    with open(path, newline="", encoding="utf-8-sig") as f:
        theirs = list(csv.reader(f))
    # A row of empty fields holds no cell.
    while theirs and not any(theirs[-1]):
        theirs.pop()
    p = kc.run(probe, "csv", path, text=True)
    if not check.check(p.returncode == 0, "%s: not opened: %s" % (name, p.stderr.strip())):
        continue
    cells = json.loads(p.stdout)
    check.check(len(cells) == len(theirs), "%s: %d rows, csv %d" % (name, len(cells), len(theirs)))
    for r, (row, cell_row) in enumerate(zip(theirs, cells)):
        for c, field in enumerate(row):
            cell = cell_row[c] if c < len(cell_row) else ""
            fields += 1
            if cell == field or field.startswith("="):
                continue
            a, b = number(field), number(cell)
            check.check(a is not None and b is not None and abs(a - b) <= 1e-9 * max(1, abs(a)),
                        "%s row %d field %d: %r, csv %r" % (name, r, c, cell, field))
print("%d fields of %d CSV files compared with Python's csv" % (fields, len(csv_files)))
check.finish(compared_sections + fields, "sections and fields")
