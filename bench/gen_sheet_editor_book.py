#!/usr/bin/python3
"""Writes the sheet editor's benchmark workbook with openpyxl's write-only
mode: 100,000 rows of 10 columns (numbers, dates and texts), of which
10,000 cells are formulas over column A of their row (column J of rows 1,
11, 21, ... 99,991), so the rows edited at 1 and near 99,990 have formulas
on screen that depend on the edited column.

Usage: gen_sheet_editor_book.py OUT.xlsx
"""
import datetime
import sys

import openpyxl

ROWS = 100000
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Data")
start = datetime.date(2020, 1, 1)
for r in range(1, ROWS + 1):
    row = [r * 1.5, start + datetime.timedelta(days=r % 3650), "text %d" % r, r % 97, "name %d" % (r % 1000),
           r * 0.25, start + datetime.timedelta(days=(r * 7) % 3650), -r, "row %d" % r]
    row.append("=A%d*2+D%d" % (r, r) if r % 10 == 1 else r % 13)
    sheet.append(row)
book.save(sys.argv[1])
