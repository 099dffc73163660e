#!/usr/bin/python3
"""Peer of spreadsheet_bench: openpyxl setting the same cells.

Prints one line of key=value pairs: the seconds to set N number cells (ten
per row) in a new worksheet, and the heap per number cell and per short-text
cell as tracemalloc counts it (each kind measured in a workbook of its own).
"""
import sys
import time
import tracemalloc

import openpyxl

N = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000


def fill(kind):
    wb = openpyxl.Workbook()
    ws = wb.active
    for i in range(N):
        value = float(i) if kind == "number" else "t%d" % (i % 1000)
        ws.cell(row=i // 10 + 1, column=i % 10 + 1, value=value)
    return wb


start = time.perf_counter()
kept = fill("number")
seconds = time.perf_counter() - start
del kept

per_kind = {}
for kind in ("number", "text"):
    tracemalloc.start()
    before = tracemalloc.get_traced_memory()[0]
    kept = fill(kind)
    after = tracemalloc.get_traced_memory()[0]
    tracemalloc.stop()
    per_kind[kind] = (after - before) / N
    del kept

print("set_seconds=%f bytes_per_number=%f bytes_per_text=%f" % (seconds, per_kind["number"], per_kind["text"]))
