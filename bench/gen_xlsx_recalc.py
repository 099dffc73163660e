#!/usr/bin/python3
"""Writes the recalculation workbook of recalc_bench as SpreadsheetML: 10
chains of ROWS rows (A1..J1 hold 1..10, each cell below the one above plus
1), a row sum of the 10 chain cells on every row (column K), a column total
under each chain and LOOKUPS exact VLOOKUPs into the first chain (column L).
No stored results: a reader must calculate every formula. With --shared the
chains and row sums are shared formulas (one master per column), as
spreadsheet programs write filled columns.

Usage: gen_xlsx_recalc.py [--shared] OUT.xlsx [ROWS [LOOKUPS]]
"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
args = [a for a in sys.argv[1:] if a != "--shared"]
shared = "--shared" in sys.argv[1:]
out = args[0]
rows = int(args[1]) if len(args) > 1 else 100000
lookups = int(args[2]) if len(args) > 2 else 100
CHAINS = "ABCDEFGHIJ"


def sheet():
    yield (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="{MAIN}">'
           f'<dimension ref="A1:L{rows + 1}"/><sheetData>')
    table = f"$A$1:$B${rows}"
    for r in range(1, rows + 1):
        if r == 1:
            cells = [f'<c r="{c}1"><v>{i + 1}</v></c>' for i, c in enumerate(CHAINS)]
        elif not shared:
            cells = [f'<c r="{c}{r}"><f>{c}{r - 1}+1</f></c>' for c in CHAINS]
        elif r == 2:
            cells = [f'<c r="{c}2"><f t="shared" ref="{c}2:{c}{rows}" si="{i}">{c}1+1</f></c>'
                     for i, c in enumerate(CHAINS)]
        else:
            cells = [f'<c r="{c}{r}"><f t="shared" si="{i}"/></c>' for i, c in enumerate(CHAINS)]
        if not shared:
            cells.append(f'<c r="K{r}"><f>SUM(A{r}:J{r})</f></c>')
        elif r == 1:
            cells.append(f'<c r="K1"><f t="shared" ref="K1:K{rows}" si="10">SUM(A1:J1)</f></c>')
        else:
            cells.append(f'<c r="K{r}"><f t="shared" si="10"/></c>')
        if r <= lookups:
            key = ((r - 1) * 7919) % rows + 1
            cells.append(f'<c r="L{r}"><f>VLOOKUP({key},{table},2,FALSE)</f></c>')
        yield f'<row r="{r}">{"".join(cells)}</row>'
    totals = "".join(f'<c r="{c}{rows + 1}"><f>SUM({c}1:{c}{rows})</f></c>' for c in CHAINS)
    yield f'<row r="{rows + 1}">{totals}</row></sheetData></worksheet>'


with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
               '</Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
               '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    with z.open("xl/worksheets/sheet1.xml", "w") as part:
        for piece in sheet():
            part.write(piece.encode())
