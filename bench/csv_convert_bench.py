#!/usr/bin/python3
"""kelmo convert of a generated CSV against Python's csv read+write (the
floor) and, where installed, ssconvert and LibreOffice headless, in one run:
wall and CPU time, the CPU ratio to kelmo, and each process's peak resident
size.

usage: bench/csv_convert_bench.py KELMO [MEGABYTES=50]
"""

import csv
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

kelmo = sys.argv[1]
megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 50
work = tempfile.mkdtemp(prefix="kelmo-csv-bench-")
src = os.path.join(work, "in.csv")

# Ten columns of a typical export: ids, names with commas and quotes, amounts,
# dates as text, a note with a line break now and then, some non-ASCII.
rng = random.Random(50)
words = ["alpha", "beta", "gamma", "delta", "caf\u00e9", "na\u00efve", "\u65e5\u672c", "x,y", 'say "hi"']
with open(src, "w", newline="", encoding="utf-8") as f:
    w = csv.writer(f)
    row = 0
    while f.tell() < megabytes * 1e6:
        w.writerow([row, rng.choice(words) + " " + rng.choice(words), round(rng.uniform(-1e6, 1e6), 2),
                    f"2024-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}", rng.randint(0, 10**9),
                    rng.random(), "" if rng.random() < 0.2 else rng.choice(words),
                    "line one\nline two" if rng.random() < 0.05 else "plain", "TRUE", rng.randint(-99, 99)])
        row += 1
size = os.path.getsize(src)

PYTHON_FLOOR = """
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as i, open(sys.argv[2], "w", newline="", encoding="utf-8") as o:
    csv.writer(o, quoting=csv.QUOTE_NONNUMERIC).writerows(csv.reader(i))
"""


def run(name, argv):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        print(f"{name}: failed (status {status})")
        return None
    return name, elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


results = [run("kelmo convert", [kelmo, "convert", src, os.path.join(work, "kelmo.csv")]),
           run("python csv read+write", ["/usr/bin/python3", "-c", PYTHON_FLOOR, src, os.path.join(work, "py.csv")])]
if shutil.which("ssconvert"):
    results.append(run("ssconvert", ["ssconvert", "--export-type=Gnumeric_stf:stf_csv", src,
                                     os.path.join(work, "gnumeric.csv")]))
if shutil.which("soffice"):
    os.mkdir(os.path.join(work, "lo"))
    results.append(run("soffice --headless", ["soffice", "--headless", f"-env:UserInstallation=file://{work}/profile",
                                              "--convert-to", "csv", "--outdir", os.path.join(work, "lo"), src]))
results = [r for r in results if r]
# CPU time (user + system) is the fair measure on a shared machine; wall
# time is shown beside it.
base = results[0][2]
print(f"input {size / 1e6:.1f} MB, {row} rows")
print(f"{'program':24} {'wall s':>8} {'CPU s':>8} {'x kelmo':>8} {'MB/s CPU':>9} {'peak RSS MB':>12}")
for name, wall, cpu, rss in results:
    print(f"{name:24} {wall:8.2f} {cpu:8.2f} {cpu / base:8.2f} {size / 1e6 / cpu:9.1f} {rss:12.1f}")
shutil.rmtree(work)
