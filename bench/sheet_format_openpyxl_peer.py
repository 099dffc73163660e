#!/usr/bin/python3
"""Peer of sheet_format_bench: openpyxl applying the same styles to the same
cells (its cells keep a style-array index into shared lists, like ours).

Prints one line of key=value pairs, seconds per edit:
bold_100k= bold on every cell of a 1,000 x 100 block in a workbook that
    already holds 5,000 fonts,
bold_columns= bold on 5 whole columns of a sheet with 1,000,000 used rows
    (openpyxl has no column formats: each used cell of the columns, and
    the column dimension),
read_columns= reading the bold flag over 20 whole columns of that sheet.
"""
import time

import openpyxl
from openpyxl.styles import Font


def timed(setup, edit):
    state = setup()
    start = time.perf_counter()
    edit(state)
    return time.perf_counter() - start


def block():
    wb = openpyxl.Workbook()
    ws = wb.active
    for i in range(5000):
        wb._fonts.add(Font(name="Calibri", size=8 + (i % 50), color=f"FF{i:06X}"))
    for r in range(1, 1001):
        for c in range(1, 101):
            ws.cell(row=r, column=c, value=r * c)
    return ws


def bold_block(ws):
    bold = Font(bold=True)
    for row in ws.iter_rows(min_row=1, max_row=1000, min_col=1, max_col=100):
        for cell in row:
            cell.font = bold


ROWS = 1000000


def tall():
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1, ROWS + 1):
        ws.cell(row=r, column=1, value=r)
    for c in range(2, 21):
        ws.cell(row=1, column=c, value=c)
    return ws


def bold_columns(ws):
    bold = Font(bold=True)
    for c in range(1, 6):
        letter = openpyxl.utils.get_column_letter(c)
        ws.column_dimensions[letter].font = bold
        for (row, col), cell in list(ws._cells.items()):
            if col == c:
                cell.font = bold


def read_columns(ws):
    common = None
    for (row, col), cell in ws._cells.items():
        if col <= 20:
            common = cell.font.b if common is None or common == cell.font.b else "mixed"
    return common


tall_sheet = tall()
figures = {
    "bold_100k": timed(block, bold_block),
    "bold_columns": timed(lambda: tall_sheet, bold_columns),
    "read_columns": timed(lambda: tall_sheet, read_columns),
}
print(" ".join(f"{k}={v:.6f}" for k, v in figures.items()))
