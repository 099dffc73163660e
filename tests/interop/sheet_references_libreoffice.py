#!/usr/bin/python3
"""Writes reference-update cases decided by LibreOffice, for
tests/interop/sheet_references_libreoffice.sh.

usage: sheet_references_libreoffice.py OUT.txt

For each structural edit a new sheet gets one =SUM(ref) formula per
reference, far from the edited rows and columns (column Z from row 2000),
the edit is made through the UNO API and the formulas are read back in
order. Lines: "KIND FIRST COUNT REF RESULT" with KIND 0 insert columns,
1 insert rows, 2 delete columns, 3 delete rows (zero-based FIRST); RESULT
is "#REF!" when LibreOffice marks any part of the reference invalid. The
formulas are only carriers of the references.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

REFS = ["C3:D4", "A1:B1", "A1", "B1:C1", "A1:D1", "C1:E1", "$B$2:C9", "E5", "B:D", "3:5", "A1:A10", "D2:F2"]
EDITS = [(0, 1, 2), (0, 3, 1), (2, 1, 2), (2, 2, 1), (2, 4, 3), (1, 0, 2), (1, 4, 3), (3, 1, 2), (3, 2, 5), (3, 0, 1)]

out_path = sys.argv[1]
with libreoffice.Session() as office, open(out_path, "w", encoding="utf-8") as out:
    for kind, first, count in EDITS:
        doc = office.new_sheet_document()
        sheet = doc.Sheets.getByIndex(0)
        for i, ref in enumerate(REFS):
            sheet.getCellByPosition(25, 1999 + i).setFormula(f"=SUM({ref})")
        if kind == 0:
            sheet.Columns.insertByIndex(first, count)
        elif kind == 1:
            sheet.Rows.insertByIndex(first, count)
        elif kind == 2:
            sheet.Columns.removeByIndex(first, count)
        else:
            sheet.Rows.removeByIndex(first, count)
        formulas = [f for row in sheet.getCellRangeByName("A1:AZ3000").getFormulaArray() for f in row if f.startswith("=")]
        for ref, formula in zip(REFS, formulas):
            inner = formula[len("=SUM("):-1]
            result = "#REF!" if "#REF!" in inner else inner
            out.write(f"{kind} {first} {count} {ref} {result}\n")
        doc.close(True)
