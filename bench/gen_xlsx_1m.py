#!/usr/bin/python3
"""Writes a workbook of 1,000,000 cells as SpreadsheetML: 50,000 rows of 20
columns of numbers and texts (200,000 distinct shared strings), 10% of the
cells formulas with stored results, half of those in shared-formula columns.

Usage: gen_xlsx_1m.py OUT.xlsx [ROWS]
"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
out = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 50000
COLS = 20


def col(c):
    return chr(ord("A") + c)


strings = []
parts = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="{MAIN}"><dimension ref="A1:T{rows}"/><sheetData>']
for r in range(1, rows + 1):
    cells = []
    for c in range(COLS):
        ref = f"{col(c)}{r}"
        if c == 18:
            # A shared-formula column: the master in the first row.
            f = f'<f t="shared" ref="S1:S{rows}" si="0">A1*2</f>' if r == 1 else '<f t="shared" si="0"/>'
            cells.append(f'<c r="{ref}">{f}<v>{2 * r}</v></c>')
        elif c == 19:
            cells.append(f'<c r="{ref}"><f>A{r}+B{r}</f><v>{r + 0.5}</v></c>')
        elif c % 3 == 1:
            index = len(strings)
            if index < 200000:
                strings.append(f"text {index} of row {r}")
            else:
                index = (r * COLS + c) % 200000
            cells.append(f'<c r="{ref}" t="s"><v>{index}</v></c>')
        else:
            cells.append(f'<c r="{ref}"><v>{r * 0.25 + c}</v></c>')
    parts.append(f'<row r="{r}">{"".join(cells)}</row>')
parts.append("</sheetData></worksheet>")
sst = [f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><sst xmlns="{MAIN}" uniqueCount="{len(strings)}">']
sst += [f"<si><t>{s}</t></si>" for s in strings]
sst.append("</sst>")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
               '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
               '</Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
               '<sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
               f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    z.writestr("xl/worksheets/sheet1.xml", "".join(parts))
    z.writestr("xl/sharedStrings.xml", "".join(sst))
