#!/usr/bin/python3
"""The peers' side of bench/finance_bench.cpp: one workbook per function
(IRR, XIRR and RATE over 10,000 rows, PMT, YEARFRAC and COUPDAYS over
100,000) with the benchmark's inputs, recalculated by gnumeric's ssconvert
and by headless LibreOffice, timed per run. The load and save of each run
are part of the peers' time, so the ratio is an upper bound on our lead.

    /usr/bin/python3 bench/finance_peer.py [--runs N]

Prints "peer function seconds-per-run" lines; a peer that is not installed
is reported as absent.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time


def flow(r, j):
    return -(1000.0 + (r % 97) * 10) if j == 0 else 40.0 + ((r * 7 + j * 13) % 50)


def flow_date(r, j):
    return 43831.0 + j * 30 + (r % 5)


def start(r):
    return 36526.0 + (r % 3000)


# name: (rows, inputs of row r, formula with {row})
BOOKS = {
    "IRR": (10000, lambda r: [flow(r, j) for j in range(30)], "=IRR(A{row}:AD{row})"),
    "XIRR": (10000, lambda r: [flow(r, j) for j in range(30)] + [flow_date(r, j) for j in range(30)],
             "=XIRR(A{row}:AD{row},AE{row}:BH{row})"),
    "RATE": (10000, lambda r: [-(60.0 + r % 40), 1000.0], "=RATE(30,A{row},B{row})"),
    "PMT": (100000, lambda r: [0.001 + (r % 100) * 0.0005, 12.0 + r % 348, 1000.0 + r],
            "=PMT(A{row},B{row},C{row})"),
    "YEARFRAC": (100000, lambda r: [start(r), start(r) + 1 + r % 2000, float(r % 5)],
                 "=YEARFRAC(A{row},B{row},C{row})"),
    "COUPDAYS": (100000, lambda r: [start(r), start(r) + 30 + r % 10000], "=COUPDAYS(A{row},B{row},2,1)"),
}


def write_book(path, rows, inputs, pattern):
    import openpyxl
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet("Sheet1")
    for r in range(rows):
        sheet.append(inputs(r) + [pattern.format(row=r + 1)])
    book.save(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    office = shutil.which("soffice") or shutil.which("libreoffice")
    gnumeric = shutil.which("ssconvert")
    with tempfile.TemporaryDirectory() as work:
        for name, (rows, inputs, pattern) in BOOKS.items():
            book = os.path.join(work, name + ".xlsx")
            write_book(book, rows, inputs, pattern)
            if gnumeric:
                begin = time.perf_counter()
                for _ in range(args.runs):
                    subprocess.run([gnumeric, "--recalc", book, os.path.join(work, name + ".csv")], check=True,
                                   capture_output=True)
                print(f"gnumeric {name} {(time.perf_counter() - begin) / args.runs:.3f}")
            else:
                print(f"gnumeric {name} absent")
            if office:
                profile = os.path.join(work, "profile")
                begin = time.perf_counter()
                for _ in range(args.runs):
                    subprocess.run([office, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
                                    "csv", "--outdir", os.path.join(work, "lo"), book], check=True,
                                   capture_output=True)
                print(f"libreoffice {name} {(time.perf_counter() - begin) / args.runs:.3f}")
            else:
                print(f"libreoffice {name} absent")


if __name__ == "__main__":
    main()
