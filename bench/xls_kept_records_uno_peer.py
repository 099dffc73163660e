#!/usr/bin/python3
"""LibreOffice's side of BM_TableColumns in bench/xls_kept_records_bench.cpp:
the same workbook (a 200-column table over A1:GR101, saved by the bench
with KELMO_TABLE_XLS=FILE), loaded afresh each time, and 50 columns
inserted at B through UNO. Prints milliseconds, the least of three.

usage: /usr/bin/python3 bench/xls_kept_records_uno_peer.py FILE.xls"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402

path = sys.argv[1]
with libreoffice.Session(timeout=600) as office:
    best = None
    for _ in range(3):
        doc = office.load(path)
        sheet = doc.Sheets.getByIndex(0)
        start = time.perf_counter()
        sheet.Columns.insertByIndex(1, 50)
        elapsed = time.perf_counter() - start
        doc.close(True)
        best = elapsed if best is None else min(best, elapsed)
    print(f"LibreOffice UNO insert 50 columns at B: {best * 1000:.1f} ms")
