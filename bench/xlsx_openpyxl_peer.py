#!/usr/bin/python3
"""Peer of xlsx_package_bench: openpyxl doing the same work.

  read FILE   read_only=True, every value of every sheet (seconds, cells)
  texts N     N distinct texts written into a new workbook and saved
Prints one line of key=value pairs with the seconds and peak RSS in MB.
"""
import io
import resource
import sys
import time

import openpyxl

start = time.perf_counter()
if sys.argv[1] == "read":
    wb = openpyxl.load_workbook(sys.argv[2], read_only=True)
    cells = 0
    for ws in wb.worksheets:
        for row in ws.iter_rows(values_only=True):
            for value in row:
                if value is not None:
                    cells += 1
    extra = f"cells={cells}"
else:
    n = int(sys.argv[2])
    wb = openpyxl.Workbook()
    ws = wb.active
    for i in range(n):
        ws.cell(row=i + 1, column=1, value=f"distinct text {i}")
    wb.save(io.BytesIO())
    extra = f"texts={n}"
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print(f"seconds={seconds:.3f} peak_MB={peak:.1f} {extra}")
