#!/usr/bin/python3
"""Writes subtotal_filters.xls: a workbook openpyxl makes and LibreOffice
saves as BIFF8, so its filters are stored as a spreadsheet program stores
them (a sheet-local _FilterDatabase name, AutoFilterInfo, an AutoFilter
record per column with criteria, hidden rows).

"Filtered": B2:B6 hold 10 to 50 under a header, A1:B6 filtered on column B
(10, 30, 50), rows 3 and 5 hidden inside it, row 8 (B8 = 7) hidden below.
"Plain": the same rows under a filter without criteria.
Column D holds the SUBTOTAL formulas the check recalculates.

Usage: subtotal_filters_gen.py OUT_DIR (needs openpyxl and soffice)
"""

import os
import subprocess
import sys
import tempfile

import openpyxl

FORMULAS = {
    "Filtered": ["=SUBTOTAL(9,B2:B8)", "=SUBTOTAL(109,B2:B8)", "=SUBTOTAL(2,B2:B6)", "=SUBTOTAL(9,B3)",
                 "=SUBTOTAL(9,B8)"],
    "Plain": ["=SUBTOTAL(9,B2:B8)", "=SUBTOTAL(2,B2:B6)"],
}


def main():
    out_dir = sys.argv[1]
    book = openpyxl.Workbook()
    for index, (name, formulas) in enumerate(FORMULAS.items()):
        sheet = book.active if index == 0 else book.create_sheet()
        sheet.title = name
        sheet["A1"], sheet["B1"] = "Item", "Amount"
        for row in range(2, 7):
            sheet.cell(row=row, column=1, value="i%d" % row)
            sheet.cell(row=row, column=2, value=(row - 1) * 10)
        sheet["B8"] = 7
        for row in (3, 5, 8):
            sheet.row_dimensions[row].hidden = True
        sheet.auto_filter.ref = "A1:B6"
        if name == "Filtered":
            sheet.auto_filter.add_filter_column(1, ["10", "30", "50"])
        for row, formula in enumerate(formulas, 1):
            sheet.cell(row=row, column=4, value=formula)
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "subtotal_filters.xlsx")
        book.save(source)
        subprocess.run(["soffice", "--headless", "--convert-to", "xls", "--outdir", out_dir, source], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)


if __name__ == "__main__":
    main()
