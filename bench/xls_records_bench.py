"""Makes the workbook of xls_records_bench (65,536 rows x 40 columns: 20 of
numbers and 20 of unique strings, written as CSV and converted to BIFF8 by
ssconvert) and a one-cell workbook, then times in separate processes, with
peak memory, `kelmo edit big.xls -o out.xls` (read into the record-level
workbook and written back; no model is built) against `ssconvert big.xls
out.xls` and LibreOffice's `--convert-to xls`, each minus its one-cell time.

Usage: /usr/bin/python3 bench/xls_records_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and the
ratios against ours; run build/release/bench/xls_records_bench with
KELMO_XLS_BENCH_FILE=WORKDIR/big.xls for the in-process figures.
"""

import os
import shutil
import subprocess
import sys


def make(work, name, rows):
    csv = os.path.join(work, name + ".csv")
    xls = os.path.join(work, name + ".xls")
    if os.path.exists(xls):
        return xls
    with open(csv, "w") as f:
        for r in range(rows):
            numbers = ",".join(str(r * 40 + c + 0.5) for c in range(20))
            strings = ",".join("s%d-%d" % (r, c) for c in range(20))
            f.write(numbers + "," + strings + "\n")
    subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:excel_biff8", csv, xls], check=True, capture_output=True)
    return xls


def main(kelmo, work):
    os.makedirs(work, exist_ok=True)
    big = make(work, "big", 65536)
    one = make(work, "one", 1)
    soffice = shutil.which("soffice")
    programs = {
        "kelmo edit": lambda src: [kelmo, "edit", src, "-o", os.path.join(work, "out-kelmo.xls")],
        "ssconvert": lambda src: ["ssconvert", "-T", "Gnumeric_Excel:excel_biff8", src,
                                  os.path.join(work, "out-ssconvert.xls")],
    }
    if soffice:
        outdir = os.path.join(work, "lo")
        programs["LibreOffice"] = lambda src: [soffice, "--headless", "--norestore", "--convert-to", "xls",
                                               "--outdir", outdir, src]
    print("big.xls: %d bytes" % os.path.getsize(big))
    results = {}
    for name, command in programs.items():
        # Peak memory is the children's high-water mark, so each program's
        # figure is taken in a process of its own.
        code = ("import resource,subprocess,sys,time;c=sys.argv[1:];t=time.monotonic();"
                "subprocess.run(c,check=True,capture_output=True);"
                "print(time.monotonic()-t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
        figures = []
        for source in (one, big):
            out = subprocess.run([sys.executable, "-c", code] + command(source), check=True, capture_output=True,
                                 text=True).stdout.split()
            figures.append((float(out[0]), int(out[1]) / 1024.0))
        results[name] = (figures[1][0] - figures[0][0], figures[1][1])
        print("%-12s %7.2f s (one cell %.2f s)  peak %7.1f MiB" % (name, results[name][0], figures[0][0],
                                                                 figures[1][1]))
    ours = results["kelmo edit"]
    for name, (seconds, peak) in results.items():
        if name != "kelmo edit":
            print("%s / kelmo: time %.1fx, peak memory %.1fx" % (name, seconds / ours[0], peak / ours[1]))


if __name__ == "__main__":
    main(*sys.argv[1:])
