"""The floor of officeart_bench: olefile opens each plain DOC, PPT and XLS
of the corpus and the independent walk of tests/readers/officeart_olefile.py
reads every OfficeArt record of it, REPEAT times (default 5); prints the
median seconds of one pass and the bytes of the trees walked. Run from the
repository root with /usr/bin/python3; KELMO_SHARED_DIR names the shared
folder."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join("tests", "readers"))
os.environ.setdefault("KELMO_SHARED_DIR", os.path.join("..", "shared"))
source = open(os.path.join("tests", "readers", "officeart_olefile.py")).read().replace("\nmain()\n", "\n")
walk = {"__name__": "peer"}
exec(compile(source, "officeart_olefile.py", "exec"), walk)
kc = walk["kc"]

corpus = kc.corpus()
paths = [(kc.file_path(corpus, r), r["format"]) for r in kc.rows(corpus)
         if r["format"] in ("doc", "ppt", "xls") and r["encrypted"] != "yes" and "fuzzed" not in r["notes"]]
times = []
for _ in range(int(os.environ.get("REPEAT", "5"))):
    start = time.perf_counter()
    trees = 0
    for path, fmt in paths:
        try:
            trees += walk["walk"](path, fmt)[1]
        except Exception:
            pass
    times.append(time.perf_counter() - start)
print("peer: %d trees, median %.1f ms a pass" % (trees, 1000 * statistics.median(times)))
