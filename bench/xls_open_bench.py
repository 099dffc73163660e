"""Opens the workbook of xls_records_bench (65,536 rows x 40 columns: 20 of
numbers and 20 of unique strings, converted to BIFF8 by ssconvert) and
shows every value: `kelmo convert big.xls out.csv` (the records read into
the model, a model cell and its back-end record per cell, every value's
text written) against xlrd's open_workbook and every cell's value,
`ssconvert big.xls out.csv` and LibreOffice's `--convert-to csv`, each in a
process of its own, minus its one-cell time (wall and CPU), with peak
memory; and ours in bytes per cell.

Usage: /usr/bin/python3 bench/xls_open_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and the
ratios against ours.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xls_records_bench import make  # noqa: E402

XLRD = ("import sys, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1], logfile=open('/dev/null', 'w'))\n"
        "n = 0\n"
        "for s in book.sheets():\n"
        "    for r in range(s.nrows):\n"
        "        for v in s.row_values(r):\n"
        "            n += len(str(v))\n")


def main(kelmo, work):
    os.makedirs(work, exist_ok=True)
    big = make(work, "big", 65536)
    one = make(work, "one", 1)
    cells = 65536 * 40
    soffice = shutil.which("soffice")
    programs = {
        "kelmo convert": lambda src: [kelmo, "convert", src, os.path.join(work, "out-kelmo.csv"), "--no-limit"],
        "xlrd": lambda src: ["/usr/bin/python3", "-c", XLRD, src],
        "ssconvert": lambda src: ["ssconvert", src, os.path.join(work, "out-ssconvert.csv")],
    }
    if soffice:
        outdir = os.path.join(work, "lo")
        # A profile of its own, so that no other LibreOffice running on the
        # machine takes the conversion (or its lock).
        profile = "-env:UserInstallation=file://" + os.path.join(os.path.abspath(work), "lo-profile")
        programs["LibreOffice"] = lambda src: [soffice, profile, "--headless", "--norestore", "--convert-to", "csv",
                                               "--outdir", outdir, src]
    print("big.xls: %d bytes, %d cells" % (os.path.getsize(big), cells))
    results = {}
    for name, command in programs.items():
        code = ("import resource,subprocess,sys,time;c=sys.argv[1:];t=time.monotonic();"
                "subprocess.run(c,check=True,capture_output=True);"
                "u=resource.getrusage(resource.RUSAGE_CHILDREN);"
                "print(time.monotonic()-t, u.ru_maxrss, u.ru_utime+u.ru_stime)")
        # One untimed run first: a program's first start (LibreOffice making
        # its profile) is no part of either figure.
        subprocess.run(command(one), check=True, capture_output=True)
        figures = []
        for source in (one, big):
            out = subprocess.run([sys.executable, "-c", code] + command(source), check=True, capture_output=True,
                                 text=True).stdout.split()
            figures.append((float(out[0]), int(out[1]) / 1024.0, float(out[2])))
        (t1, m1, c1), (tb, mb, cb) = figures
        results[name] = (tb - t1, mb, cb - c1)
        print("%-14s %8.3f s (one cell %.3f s), CPU %8.3f s (one cell %.3f s)  peak %8.1f MiB (one cell %.1f MiB)"
              % (name, tb - t1, t1, cb - c1, c1, mb, m1))
        if name == "kelmo convert":
            print("%-14s %8.0f bytes per cell" % ("", (mb - m1) * 1024 * 1024 / cells))
    # On a loaded machine the CPU times (user + system) compare better than
    # the wall times.
    ours, _, our_cpu = results["kelmo convert"]
    for name, (seconds, _, cpu) in results.items():
        if name != "kelmo convert" and ours > 0 and our_cpu > 0:
            print("%-14s %.2fx our time, %.2fx our CPU time" % (name, seconds / ours, cpu / our_cpu))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
