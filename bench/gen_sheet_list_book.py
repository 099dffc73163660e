#!/usr/bin/python3
"""Writes the worksheet list's benchmark workbook with openpyxl's write-only
mode: 50 sheets, each the first 2,000 rows of the sheet editor benchmark's
sheet (gen_sheet_editor_book.py: 10 columns of numbers, dates and texts, a
formula in column J of every tenth row), a million cells in all.

Usage: gen_sheet_list_book.py OUT.xlsx
"""
import datetime
import sys

import openpyxl

SHEETS, ROWS = 50, 2000
book = openpyxl.Workbook(write_only=True)
start = datetime.date(2020, 1, 1)
for s in range(1, SHEETS + 1):
    sheet = book.create_sheet("Data %d" % s)
    for r in range(1, ROWS + 1):
        row = [r * 1.5, start + datetime.timedelta(days=r % 3650), "text %d" % r, r % 97, "name %d" % (r % 1000),
               r * 0.25, start + datetime.timedelta(days=(r * 7) % 3650), -r, "row %d" % r]
        row.append("=A%d*2+D%d" % (r, r) if r % 10 == 1 else r % 13)
        sheet.append(row)
book.save(sys.argv[1])
