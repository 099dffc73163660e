#!/usr/bin/python3
"""The peers' side of bench/textfuncs_bench.cpp: one workbook per function
(MID, SUBSTITUTE, TEXT, DATE, YEAR, ROUND) with the benchmark's 100,000 rows,
recalculated by gnumeric's ssconvert and by headless LibreOffice, timed per
run. Ten runs make the benchmark's 1M calls; the load and save of each run
are part of the peers' time, so the ratio is an upper bound on our lead.

    /usr/bin/python3 bench/textfuncs_peer.py [--runs N]

Prints "peer function seconds-per-run" lines; a peer that is not installed
is reported as absent.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time

ROWS = 100000
FORMULAS = {
    "MID": "=MID(A{row},5,8)",
    "SUBSTITUTE": "=SUBSTITUTE(A{row},\"-\",\"+\")",
    "TEXT": "=TEXT(B{row},\"#,##0.00\")",
    "DATE": "=DATE(2000,{row},15)",
    "YEAR": "=YEAR(B{row})",
    "ROUND": "=ROUND(B{row},1)",
}


def write_book(path, pattern):
    import openpyxl
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Sheet1")
    for r in range(ROWS):
        sheet.append([f"row-{r}-of-the-text-column", 30000 + r * 0.37, pattern.format(row=r + 1)])
    book.save(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    office = shutil.which("soffice") or shutil.which("libreoffice")
    gnumeric = shutil.which("ssconvert")
    with tempfile.TemporaryDirectory() as work:
        for name, pattern in FORMULAS.items():
            book = os.path.join(work, name + ".xlsx")
            write_book(book, pattern)
            if gnumeric:
                start = time.perf_counter()
                for _ in range(args.runs):
                    subprocess.run([gnumeric, "--recalc", book, os.path.join(work, name + ".csv")], check=True,
                                   capture_output=True)
                print(f"gnumeric {name} {(time.perf_counter() - start) / args.runs:.3f}")
            else:
                print(f"gnumeric {name} absent")
            if office:
                profile = os.path.join(work, "profile")
                start = time.perf_counter()
                for _ in range(args.runs):
                    subprocess.run([office, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
                                    "csv", "--outdir", os.path.join(work, "lo"), book], check=True,
                                   capture_output=True)
                print(f"libreoffice {name} {(time.perf_counter() - start) / args.runs:.3f}")
            else:
                print(f"libreoffice {name} absent")


if __name__ == "__main__":
    main()
