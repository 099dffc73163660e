"""Writes the workbook of bench/xlsx_structure_bench.cpp: SHEETS sheets of
ROWS x 20 cells (defaults 10, 100000); the first holds numbers, every other
holds formulas reading the first ("=Sheet1!A5*2"). Usage:
gen_xlsx_struct.py OUT.xlsx [ROWS] [SHEETS]"""

import sys, zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
out = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
sheets = int(sys.argv[3]) if len(sys.argv) > 3 else 10
cols = [chr(65 + i) for i in range(20)]


def sheet(index):
    yield f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns="{MAIN}"><sheetData>'
    for r in range(1, rows + 1):
        cells = []
        for c in cols:
            if index == 1:
                cells.append(f'<c r="{c}{r}"><v>{r}</v></c>')
            else:
                cells.append(f'<c r="{c}{r}"><f>Sheet1!{c}{r}*{index}</f><v>{r * index}</v></c>')
        yield f'<row r="{r}">' + "".join(cells) + "</row>"
    yield "</sheetData></worksheet>"


with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    types = ['<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    rels, names = [], []
    for i in range(1, sheets + 1):
        types.append(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>')
        rels.append(f'<Relationship Id="rId{i}" Type="{REL}/worksheet" Target="worksheets/sheet{i}.xml"/>')
        names.append(f'<sheet name="Sheet{i}" sheetId="{i}" r:id="rId{i}" xmlns:r="{REL}"/>')
        with z.open(f"xl/worksheets/sheet{i}.xml", "w") as f:
            for piece in sheet(i):
                f.write(piece.encode())
    z.writestr("[Content_Types].xml", "".join(types) + "</Types>")
    z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               + "".join(rels) + "</Relationships>")
    z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}"><sheets>' + "".join(names) + "</sheets></workbook>")
