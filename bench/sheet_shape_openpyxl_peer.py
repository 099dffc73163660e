#!/usr/bin/python3
"""Peer of sheet_shape_bench: openpyxl doing the same structural edits on
the same data (its insert_rows, delete_rows and move_range move the cells of
its store; it keeps no formats, merges or tables in step, so it is a floor).

Prints one line of key=value pairs, seconds per edit:
insert_top= one row inserted at the top of a 100k x 20 sheet,
delete_middle= 1,000 rows deleted from its middle,
move_block= a 10k x 10 block moved 12 columns right.
"""
import time

import openpyxl

ROWS, COLS = 100000, 20


def sheet():
    wb = openpyxl.Workbook()
    ws = wb.active
    for r in range(1, ROWS + 1):
        for c in range(1, COLS + 1):
            ws.cell(row=r, column=c, value=float(r * COLS + c))
    return wb, ws


def timed(edit):
    wb, ws = sheet()
    start = time.perf_counter()
    edit(ws)
    return time.perf_counter() - start


figures = {
    "insert_top": timed(lambda ws: ws.insert_rows(1, 1)),
    "delete_middle": timed(lambda ws: ws.delete_rows(ROWS // 2, 1000)),
    "move_block": timed(lambda ws: ws.move_range("A1:J10000", rows=0, cols=12)),
}
print(" ".join(f"{k}={v:.6f}" for k, v in figures.items()))
