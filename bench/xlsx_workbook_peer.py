#!/usr/bin/python3
"""Whole-process comparison of XLSX workbooks through the model, on the
1M-cell workbook of gen_xlsx_1m.py and on a one-cell workbook (whose time
each program's figure has subtracted): median of three runs, wall time and
peak RSS (/usr/bin/time -v).
- read: kelmo convert big.xlsx out.csv against soffice --headless
  --convert-to csv, ssconvert big.xlsx out.csv (each when installed) and
  openpyxl read_only=True writing the same CSV;
- save: kelmo edit big.xlsx -o out.xlsx -e 'set Data!A1 1' against openpyxl
  load and save, soffice and ssconvert writing XLSX.

The generated workbook's one sheet is "Data".

Usage: xlsx_workbook_peer.py KELMO [ROWS] [read|save|both]"""

import os, re, shutil, statistics, subprocess, sys, tempfile

kelmo = sys.argv[1]
rows = sys.argv[2] if len(sys.argv) > 2 else "50000"
which = sys.argv[3] if len(sys.argv) > 3 else "both"
here = os.path.dirname(os.path.abspath(__file__))
work = tempfile.mkdtemp(prefix="xlsxbook-bench-")
big = os.path.join(work, "big.xlsx")
one = os.path.join(work, "one.xlsx")
subprocess.run([sys.executable, os.path.join(here, "gen_xlsx_1m.py"), big, rows], check=True)
subprocess.run([sys.executable, os.path.join(here, "gen_xlsx_1m.py"), one, "1"], check=True)

OPENPYXL_CSV = """
import csv, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
with open(sys.argv[2], "w", newline="") as f:
    w = csv.writer(f)
    for row in wb.active.iter_rows(values_only=True):
        w.writerow(["" if v is None else v for v in row])
"""
OPENPYXL_SAVE = """
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
wb["Data"]["A1"] = 1
wb.save(sys.argv[2])
"""


def timed(command):
    runs = []
    for _ in range(3):
        p = subprocess.run(["/usr/bin/time", "-v"] + command, capture_output=True, text=True)
        if p.returncode != 0:
            return None
        wall = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", p.stderr)
        seconds = float(wall.group(3)) + 60 * float(wall.group(2)) + 3600 * float(wall.group(1) or 0)
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr).group(1)) / 1024
        runs.append((seconds, peak))
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


def compare(title, programs):
    print(title)
    results = {}
    for name, make in programs.items():
        full, base = timed(make(big)), timed(make(one))
        if not full or not base:
            print(f"  {name}: not run")
            continue
        results[name] = full[0] - base[0]
        print(f"  {name}: {full[0]:.2f} s - {base[0]:.2f} s (one cell) = {results[name]:.2f} s, peak {full[1]:.0f} MB")
    ours = results.get("kelmo")
    for name, seconds in results.items():
        if name != "kelmo" and ours:
            print(f"  kelmo / {name}: {ours / seconds:.3f}")


out_csv, out_xlsx = os.path.join(work, "out.csv"), os.path.join(work, "out.xlsx")
read = {"kelmo": lambda f: [kelmo, "convert", f, out_csv],
        "openpyxl": lambda f: [sys.executable, "-c", OPENPYXL_CSV, f, out_csv]}
save = {"kelmo": lambda f: [kelmo, "edit", f, "-o", out_xlsx, "-e", "set Data!A1 1"],
        "openpyxl": lambda f: [sys.executable, "-c", OPENPYXL_SAVE, f, out_xlsx]}
if shutil.which("soffice"):
    read["soffice"] = lambda f: ["soffice", "--headless", "--convert-to", "csv", "--outdir", work, f]
    save["soffice"] = lambda f: ["soffice", "--headless", "--convert-to", "xlsx", "--outdir", os.path.join(work, "lo"), f]
if shutil.which("ssconvert"):
    read["ssconvert"] = lambda f: ["ssconvert", f, out_csv]
    save["ssconvert"] = lambda f: ["ssconvert", f, os.path.join(work, "ss.xlsx")]
if which in ("read", "both"):
    compare("read (convert to CSV)", read)
if which in ("save", "both"):
    compare("save (one cell set)", save)
shutil.rmtree(work)
