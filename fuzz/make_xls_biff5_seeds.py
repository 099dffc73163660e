"""Writes the BIFF5 seeds of fuzz_xls_workbook into
fuzz/seeds/fuzz_xls_workbook/: a "Book" compound file in Windows-1252 with
every cell kind and a formula's text result, and its bare stream (which the
target wraps as a Workbook stream). Run from the repository root with
/usr/bin/python3."""
import os
import sys

sys.path.insert(0, os.path.join("tests", "readers"))
import biff5_build  # noqa: E402
import olefile  # noqa: E402

OUT = os.path.join("fuzz", "seeds", "fuzz_xls_workbook")

cells = [("label", 0, 0, "Café", 15), ("rstring", 0, 1, "runs", 15), ("number", 1, 0, 2.5, 16),
         ("rk", 1, 1, 7, 15), ("bool", 2, 0, True, 15), ("error", 2, 1, "#N/A", 15),
         ("ftext", 3, 0, "é", 15), ("fnumber", 3, 1, 1.5, 15), ("blank", 4, 0, None, 15)]
data = biff5_build.book(1252, [("Feuillé", 0, cells), ("Hidden", 1, [("rk", 0, 0, 1, 15)])],
                        formats=[(164, "0.00")], xfs=[(0, 0), (1, 164)])
with open(os.path.join(OUT, "biff5-book"), "wb") as f:
    f.write(data)
path = os.path.join(OUT, "biff5-book")
with olefile.OleFileIO(path) as ole:
    stream = ole.openstream("Book").read()
with open(os.path.join(OUT, "biff5-stream"), "wb") as f:
    f.write(stream)
