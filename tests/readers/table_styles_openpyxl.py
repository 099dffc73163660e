#!/usr/bin/python3
# kelmo-check
"""The committed table definitions (tests/Spreadsheet/golden/
table_styles_openpyxl.json, which SpreadsheetTableFilesTest sets up from
texts and compares cell by cell) are what openpyxl reads from the corpus
and from a workbook it writes.

Table definitions as openpyxl reads them, with the table-style element
each cell takes, worked out here from each table's geometry and switches.

Reads the corpus's ExcelTables.xlsx and Tables.xlsx (which holds no table
parts) and a workbook written here with openpyxl: tables with header,
totals, switches and a style defined through dxfs, and one whose preset
style name the file does not define. Writes one JSON object per table, one
line each, in the layout tests/Spreadsheet/SpreadsheetTableFilesTest.cpp
reads: the texts the set-up from texts takes, the style's elements as
[type, size] (null when the file does not define the style), and "cells":
[col, row, type] for every cell of the table, type being the element whose
fill the cell shows, -1 for none.

With a file name (table_styles_openpyxl.py OUT.json) it writes the JSON
there instead, to renew the committed file.
"""
import kelmo_check as kc
kc.need_modules("openpyxl")
import difflib
import json
import os
import sys
import tempfile

from openpyxl import Workbook, load_workbook
from openpyxl.styles import PatternFill
from openpyxl.styles.differential import DifferentialStyle
from openpyxl.styles.table import TableStyle, TableStyleElement, TableStyleList
from openpyxl.utils.cell import range_boundaries
from openpyxl.worksheet.table import Table, TableColumn, TableStyleInfo

TYPES = {
    "wholeTable": 0, "pageFieldLabels": 1, "pageFieldValues": 2, "firstColumnStripe": 3,
    "secondColumnStripe": 4, "firstRowStripe": 5, "secondRowStripe": 6, "lastColumn": 7,
    "firstColumn": 8, "headerRow": 9, "totalRow": 10, "firstHeaderCell": 11, "lastHeaderCell": 12,
    "firstTotalCell": 13, "lastTotalCell": 14,
}


def written_workbook(path):
    wb = Workbook()
    ws = wb.active
    ws.title = "Written"
    for row in range(1, 40):
        for col in range(1, 16):
            ws.cell(row=row, column=col, value=f"r{row}c{col}")
    fills = []
    for kind in ("wholeTable", "headerRow", "totalRow", "firstColumn", "lastColumn", "firstRowStripe",
                 "secondRowStripe", "firstColumnStripe", "secondColumnStripe", "firstHeaderCell"):
        wb._differential_styles.append(DifferentialStyle(fill=PatternFill(bgColor="FF%06X" % (len(fills) * 7919))))
        fills.append(kind)
    sizes = {"firstRowStripe": 2, "secondRowStripe": 1, "firstColumnStripe": 1, "secondColumnStripe": 3}
    elements = [TableStyleElement(type=kind, dxfId=i, size=sizes.get(kind)) for i, kind in enumerate(fills)]
    wb._table_styles = TableStyleList(tableStyle=[
        TableStyle(name="KelmoBands", pivot=False, table=True, tableStyleElement=elements),
        TableStyle(name="KelmoHeaderOnly", pivot=False, table=True,
                   tableStyleElement=[TableStyleElement(type="headerRow", dxfId=1)]),
    ])

    def add(name, ref, style, first=False, last=False, rows=False, cols=False, header=None, totals=None):
        table = Table(displayName=name, ref=ref)
        min_col, _, max_col, _ = range_boundaries(ref)
        table.tableColumns = [TableColumn(id=i + 1, name=f"{name}C{i + 1}") for i in range(max_col - min_col + 1)]
        table.headerRowCount = header
        table.totalsRowCount = totals
        table.tableStyleInfo = TableStyleInfo(name=style, showFirstColumn=first, showLastColumn=last,
                                              showRowStripes=rows, showColumnStripes=cols)
        ws.add_table(table)

    add("Striped", "A1:E9", "KelmoBands", rows=True, totals=1)
    add("Columns", "G1:L6", "KelmoBands", first=True, last=True, cols=True)
    add("NoHeader", "A12:C16", "KelmoBands", rows=True, cols=True, header=0, first=True)
    add("Preset", "E12:G15", "TableStyleMedium9", rows=True, first=True)
    add("HeaderOnly", "I12:J14", "KelmoHeaderOnly", rows=True)
    wb.save(path)


def element_for(col, row, t, elements):
    """The type of the element whose fill (col, row) shows: the applying
    element of the highest kind, walking kinds from totals down to the whole
    table; -1 when none applies."""
    if elements is None:
        return -1
    sizes = {kind: size for kind, size in elements}
    left, top, right, bottom = t["bounds"]
    header = int(t["headerRowCount"]) if t["headerRowCount"] not in (None, "") else 1
    totals = int(t["totalsRowCount"]) if t["totalsRowCount"] not in (None, "") else 0
    data = top + header <= row <= bottom - totals

    def stripe(k, first, second):
        period = first + second
        return (k % period if period else k) < first

    applies = {
        10: row > bottom - totals,
        9: row < top + header,
        8: t["showFirstColumn"] and col == left,
        7: t["showLastColumn"] and col == right,
        6: t["showRowStripes"] and data and not stripe(row - top - header, sizes.get(5, 1), sizes.get(6, 1)),
        5: t["showRowStripes"] and data and stripe(row - top - header, sizes.get(5, 1), sizes.get(6, 1)),
        4: t["showColumnStripes"] and data and not stripe(col - left, sizes.get(3, 1), sizes.get(4, 1)),
        3: t["showColumnStripes"] and data and stripe(col - left, sizes.get(3, 1), sizes.get(4, 1)),
        0: True,
    }
    for kind in (10, 9, 8, 7, 6, 5, 4, 3, 0):
        if kind in sizes and applies[kind]:
            return kind
    return -1


def tables_of(path, label):
    wb = load_workbook(path)
    styles = {}
    if wb._table_styles is not None:
        for style in wb._table_styles.tableStyle:
            styles[style.name] = [[TYPES.get(e.type, -1), e.size if e.size is not None else 1]
                                  for e in style.tableStyleElement if e.dxfId is not None]
    out = []
    for ws in wb.worksheets:
        for table in ws.tables.values():
            info = table.tableStyleInfo
            min_col, min_row, max_col, max_row = range_boundaries(table.ref)
            t = {
                "file": label, "sheet": ws.title, "name": table.name, "displayName": table.displayName,
                "ref": table.ref,
                "headerRowCount": None if table.headerRowCount is None else str(table.headerRowCount),
                "totalsRowCount": None if table.totalsRowCount is None else str(table.totalsRowCount),
                "style": info.name if info else None,
                "showFirstColumn": bool(info and info.showFirstColumn),
                "showLastColumn": bool(info and info.showLastColumn),
                "showRowStripes": bool(info and info.showRowStripes),
                "showColumnStripes": bool(info and info.showColumnStripes),
                "columns": [c.name for c in table.tableColumns],
                "styleElements": styles.get(info.name) if info else None,
                "bounds": [min_col - 1, min_row - 1, max_col - 1, max_row - 1],
            }
            t["cells"] = [[c, r, element_for(c, r, t, t["styleElements"])]
                          for r in range(t["bounds"][1], t["bounds"][3] + 1)
                          for c in range(t["bounds"][0], t["bounds"][2] + 1)]
            del t["bounds"]
            out.append(t)
    return out


def main():
    corpus = kc.corpus("poi/spreadsheet/ExcelTables.xlsx")
    tables = []
    for name in ("ExcelTables.xlsx", "Tables.xlsx"):
        tables += tables_of(os.path.join(corpus, "poi", "spreadsheet", name), name)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "written.xlsx")
        written_workbook(path)
        tables += tables_of(path, "written-by-openpyxl")
    text = '{"tables": [\n' + ",\n".join(json.dumps(t, separators=(", ", ": ")) for t in tables) + "\n]}\n"
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", encoding="utf-8") as out:
            out.write(text)
        return
    golden = os.path.join(kc.source_dir(), "Spreadsheet", "golden", "table_styles_openpyxl.json")
    with open(golden, encoding="utf-8") as f:
        want = f.read()
    if text != want:
        diff = difflib.unified_diff(text.splitlines(), want.splitlines(), "openpyxl", golden, lineterm="")
        print("\n".join(list(diff)[:20]))
        kc.fail("openpyxl's tables differ from the committed JSON")
    kc.compared(len(tables), "tables")


if __name__ == "__main__":
    main()
