"""The peers of xls_formulas_bench, over whole processes:
- two workbooks written by openpyxl and saved as XLS by LibreOffice (a
  65,536-row filled-down formula, which LibreOffice stores as shared
  formulas, and 50,000 distinct formulas), each with a values-only twin:
  `kelmo dump F.xls cells` (every formula cell's text reaching the model,
  each cell's formula shown) minus its time on the twin, against LibreOffice's `--convert-to csv` minus its
  one-cell time, and openpyxl's Tokenizer over the formulas of
  LibreOffice's XLSX of the same file as a floor;
- recalculation of the formula-heaviest corpus XLS files: `kelmo convert
  F.xls out.csv --recalc` against `ssconvert --recalc`, each minus its own
  conversion without recalculation.

Usage: /usr/bin/python3 bench/xls_formulas_peers.py KELMO WORKDIR [CORPUS]
(KELMO a Release build's kelmo)."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402

TIMED = ("import resource,subprocess,sys,time;c=sys.argv[1:];t=time.monotonic();"
         "subprocess.run(c,check=True,capture_output=True);"
         "print(time.monotonic()-t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")


def timed(command, rounds=3):
    """The least time of rounds runs, with its peak memory in MiB."""
    best = None
    for _ in range(rounds):
        out = subprocess.run([sys.executable, "-c", TIMED] + command, check=True, capture_output=True, text=True)
        seconds, peak = out.stdout.split()
        if best is None or float(seconds) < best[0]:
            best = (float(seconds), int(peak) / 1024.0)
    return best


def write_books(work):
    import openpyxl
    books = {}
    for name, rows, formula in (
            ("fill", 65536, lambda r: "=A%d*2+1" % r),
            ("distinct", 50000, lambda r: "=SUM(A%d:A%d)*%d+ROUND(A%d/%d,2)" % (r, r + r % 7, r, r, r % 97 + 1)),
            ("one", 1, lambda r: "=A1*2+1")):
        for twin in (False, True):
            book = openpyxl.Workbook()
            sheet = book.active
            for r in range(1, rows + 1):
                sheet.cell(r, 1, r)
                sheet.cell(r, 2, r * 2 + 1 if twin else formula(r))
            path = os.path.join(work, "%s%s.xlsx" % (name, "-values" if twin else ""))
            book.save(path)
            books[(name, twin)] = path
    return books


def tokenizer_floor(xlsx):
    import openpyxl
    from openpyxl.formula.tokenizer import Tokenizer
    book = openpyxl.load_workbook(xlsx)
    formulas = [c.value for row in book.active.iter_rows() for c in row
                if isinstance(c.value, str) and c.value.startswith("=")]
    start = time.monotonic()
    for text in formulas:
        Tokenizer(text)
    return time.monotonic() - start, len(formulas)


def main(kelmo, work, corpus):
    os.makedirs(work, exist_ok=True)
    books = write_books(work)
    xls_dir = os.path.join(work, "xls")
    xls = libreoffice.convert(list(books.values()), "xls", xls_dir, timeout=1200)
    xls = {key: xls[os.path.abspath(path)] for key, path in books.items()}
    lo_xlsx = libreoffice.convert([xls[("fill", False)], xls[("distinct", False)]], "xlsx",
                                  os.path.join(work, "back"), timeout=1200)
    soffice = shutil.which("soffice")
    lo_out = os.path.join(work, "csv")
    t_one, _ = timed([soffice, "--headless", "--norestore", "--convert-to", "csv", "--outdir", lo_out,
                      xls[("one", False)]])
    for name in ("fill", "distinct"):
        ours, peak = timed([kelmo, "dump", xls[(name, False)], "cells"])
        twin, _ = timed([kelmo, "dump", xls[(name, True)], "cells"])
        theirs, _ = timed([soffice, "--headless", "--norestore", "--convert-to", "csv", "--outdir", lo_out,
                           xls[(name, False)]])
        floor, count = tokenizer_floor(lo_xlsx[os.path.abspath(xls[(name, False)])])
        print("%-9s %6d formulas: kelmo %.3f s (values twin %.3f s, peak %.0f MiB); "
              "LibreOffice %.3f s less one cell %.3f s = %.3f s; openpyxl Tokenizer %.3f s"
              % (name, count, ours - twin, twin, peak, theirs, t_one, theirs - t_one, floor))
        if ours - twin > 0:
            print("%-9s LibreOffice %.2fx our time, Tokenizer floor %.2fx"
                  % ("", (theirs - t_one) / (ours - twin), floor / (ours - twin)))
    if not corpus:
        return
    ssconvert = shutil.which("ssconvert")
    # The corpus's formula-heaviest workbooks (15228.xls calculates by hand).
    for name in ("poi/spreadsheet/at.gv.land-oberoesterreich.www_cps_rde_xbcr_SID-4A1B954F-5C07F98E_ooe_stat_download_bp10.xls",
                 "poi/spreadsheet/54686_fraction_formats.xls", "poi/spreadsheet/44891.xls",
                 "poi/spreadsheet/49219.xls"):
        path = os.path.join(corpus, name)
        if not os.path.exists(path) or not ssconvert:
            continue
        out = os.path.join(work, "recalc.csv")
        ours, _ = timed([kelmo, "convert", path, out, "--recalc"])
        plain, _ = timed([kelmo, "convert", path, out])
        theirs, _ = timed([ssconvert, "--recalc", path, out])
        base, _ = timed([ssconvert, path, out])
        print("recalc %-40s kelmo %.3f s, ssconvert %.3f s (%.2fx)"
              % (os.path.basename(name), ours - plain, theirs - base,
                 (theirs - base) / (ours - plain) if ours > plain else float("nan")))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else None)
