"""table_panel_readers.py KELMO WORK: see table_panel_readers.sh."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import docx  # noqa: E402
from docx.oxml.ns import qn  # noqa: E402

KELMO, WORK = sys.argv[1:3]

from table_panel_readers_styles import STYLES as S, expected  # noqa: E402

ROWS = COLS = 4


def table_of(path):
    table = docx.Document(path).tables[0]
    out = []
    for row in table.rows:
        cells = []
        for cell in row.cells:
            shading = cell._tc.find(qn("w:tcPr") + "/" + qn("w:shd"))
            runs = [(run.bold, str(run.font.color.rgb) if run.font.color.type else None)
                    for paragraph in cell.paragraphs for run in paragraph.runs]
            cells.append((shading.get(qn("w:fill")).upper() if shading is not None else None, cell.text, runs))
        out.append(cells)
    return out


source = os.path.join(WORK, "table.docx")
document = docx.Document()
document.add_paragraph("Before the table")
grid = document.add_table(rows=ROWS, cols=COLS)
for r in range(ROWS):
    for c in range(COLS):
        grid.cell(r, c).text = "r%dc%d" % (r, c)
document.add_paragraph("After the table")
document.save(source)
texts = [[cell[1] for cell in row] for row in table_of(source)]

problems = []
previous = source
for index, style in enumerate(S):
    page, slot = divmod(index, 4)
    r, c = divmod(slot, 2)
    # The caret into the first cell ("Before the table" and its mark are
    # glyphs 0 to 16), then the style's page and preview.
    steps = "caret 18\n" + "drag-pane 300 300 20 300\nwait 1\n" * page
    steps += "tap-pane %d %d\nwait 0.2\nkey Control+s\n" % (85 + 150 * c, 63 + 106 * r)
    out = os.path.join(WORK, "style%02d.docx" % index)
    run = subprocess.run([KELMO, "view", previous, "-o", out, "--panel", "tables"], input=steps, capture_output=True,
                         text=True, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if run.returncode != 0 or "table style" not in run.stdout:
        problems.append("style %d: kelmo view ended %d (%s%s)" % (index, run.returncode, run.stdout[-200:],
                                                                  run.stderr[-200:]))
        break
    got = table_of(out)
    if [[cell[1] for cell in row] for row in got] != texts:
        problems.append("style %d: the table's rows or texts changed" % index)
    for i, (fills, header) in enumerate(expected(style)):
        have = [cell[0] for cell in got[i]]
        if have != fills:
            problems.append("style %d row %d: fills %s, want %s" % (index, i, have, fills))
        if header:
            for cell in got[i]:
                if any(bold is not True or colour != "FFFFFF" for bold, colour in cell[2]) or not cell[2]:
                    problems.append("style %d: header cell %r runs %s, want bold FFFFFF" % (index, cell[1], cell[2]))
    previous = out
for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("24 table styles picked in turn; python-docx reads each saved file's fills and header text")
