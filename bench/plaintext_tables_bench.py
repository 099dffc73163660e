#!/usr/bin/python3
"""Plain-text tables through kelmo against their peers, in one run: a
1,000 x 10 table of corpus cell texts built by one `kelmo edit --new txt
--script` (peer: python-docx building the same table and saving it); the
same table laid out at width 600 (`--dump layout`, less the build); a caret
step count across the whole table (`copy` over every step, peer: a Python
loop over the cells' characters); the copy read back and pasted into a new
document (peer: Python's struct decoding the same bytes). Then 250, 500 and
1,000 `row-insert`s on a styled table, whose time per insert stays flat.
CPU time of each child process, and the ratio to the peer.

usage: bench/plaintext_tables_bench.py KELMO (a Release build's) [SHARED_DIR]
"""

import os
import random
import resource
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "readers"))
import plaintext_tables as pt  # noqa: E402

kelmo = sys.argv[1]
shared = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..",
                                                                                                 "shared"))
work = tempfile.mkdtemp(prefix="kelmo-tables-bench-")
ROWS, COLUMNS = 1000, 10


def cpu(args, stdin=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    res = subprocess.run(args, capture_output=True, input=stdin)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if res.returncode != 0:
        sys.exit("%s failed: %s" % (args[:3], res.stderr[-300:]))
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), res


def corpus_texts():
    import docx
    texts = []
    folder = os.path.join(shared, "corpus", "poi", "document")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".docx"):
            continue
        try:
            for t in docx.Document(os.path.join(folder, name)).tables:
                texts += [c for row in pt.Source(t).rows for c in row if c and len(c) < 80 and "\n" not in c]
        except Exception:  # noqa: BLE001 - a file python-docx cannot read gives no texts
            continue
    return texts or ["cell"]


rng = random.Random(112)
texts = corpus_texts()
grid = [[rng.choice(texts) for _ in range(COLUMNS)] for _ in range(ROWS)]
script = os.path.join(work, "build.ops")
with open(script, "w", encoding="utf-8") as f:
    f.write("table 0:0 %d %d\n" % (COLUMNS, ROWS))
    for r, row in enumerate(grid):
        for c, text in enumerate(row):
            f.write("insert t0.r%d.c%d:0:0 %s\n" % (r, c, pt.quoted(text)))

PEER_BUILD = """
import sys, docx
rows, columns = int(sys.argv[2]), int(sys.argv[3])
texts = [line.rstrip("\\n") for line in open(sys.argv[1], encoding="utf-8")]
d = docx.Document()
t = d.add_table(rows=rows, cols=columns)
cells = t._cells
for k, text in enumerate(texts):
    cells[k].text = text
d.save(sys.argv[4])
"""
with open(os.path.join(work, "texts"), "w", encoding="utf-8") as f:
    f.write("\n".join(text for row in grid for text in row) + "\n")
# The same cell texts for plaintext_table_layout_bench (KELMO_TABLE_CELLS).
if os.environ.get("KELMO_TABLE_CELLS_OUT"):
    with open(os.environ["KELMO_TABLE_CELLS_OUT"], "w", encoding="utf-8") as f:
        f.write("\n".join(text for row in grid for text in row) + "\n")
results = []
ours, _ = cpu([kelmo, "edit", "--new", "txt", "--script", script, "-o", os.path.join(work, "t.txt")])
peer, _ = cpu(["/usr/bin/python3", "-c", PEER_BUILD, os.path.join(work, "texts"), str(ROWS), str(COLUMNS),
               os.path.join(work, "peer.docx")])
results.append(("build 1,000 x 10 by one --script", ours, "python-docx", peer))

laid, _ = cpu([kelmo, "edit", "--new", "txt", "--script", script, "--dump", "layout"])
results.append(("lay out at the edit width (320), less the build", max(laid - ours, 0.0), None, None))

steps = sum(len(t) + 1 for row in grid for t in row)
clip = os.path.join(work, "clip")
copied, _ = cpu([kelmo, "edit", "--new", "txt", "--script", script, "-e", "copy t0.r0.c0:0:0 %d %s" % (steps, clip),
                 "-o", os.path.join(work, "t2.txt")])
PEER_STEPS = """
import sys
n = 0
for line in open(sys.argv[1], encoding="utf-8"):
    for _ in line.rstrip("\\n"):
        n += 1
    n += 1
print(n)
"""
peer, _ = cpu(["/usr/bin/python3", "-c", PEER_STEPS, os.path.join(work, "texts")])
results.append(("step across every cell and copy, less the build", max(copied - ours, 0.0), "a Python loop", peer))

pasted, _ = cpu([kelmo, "edit", "--new", "txt", "-e", "paste 0:0 " + clip, "-o", os.path.join(work, "t3.txt")])
PEER_DECODE = """
import sys
sys.path.insert(0, sys.argv[2])
import plaintext_tables as pt
pt.read_list(pt.Reader(open(sys.argv[1], "rb").read()))
"""
peer, _ = cpu(["/usr/bin/python3", "-c", PEER_DECODE, clip, os.path.join(HERE, "..", "tests", "readers")])
results.append(("read and paste the copy", pasted, "Python struct", peer))

base_script = os.path.join(work, "styled.ops")
with open(base_script, "w") as f:
    f.write("table 0:0 4 6 header=1 footer=1 alternate=1 header-fill=FF0000 fill=00FF00 alt-fill=0000FF "
            "footer-fill=FFFF00\n")
base, _ = cpu([kelmo, "edit", "--new", "txt", "--script", base_script, "-o", os.path.join(work, "s.txt")])
per = []
for n in (250, 500, 1000):
    grow = os.path.join(work, "grow%d.ops" % n)
    with open(grow, "w") as f:
        f.write("row-insert 0\n" * n)
    t, _ = cpu([kelmo, "edit", "--new", "txt", "--script", base_script, "--script", grow, "-o",
                os.path.join(work, "g.txt")])
    per.append((n, max(t - base, 0.0)))
for name, ours, peer_name, peer in results:
    line = "%-50s %8.3f s" % (name, ours)
    if peer_name:
        line += "   %-12s %8.3f s   ratio %.2f" % (peer_name, peer, ours / peer if peer > 0 else float("inf"))
    print(line)
for n, t in per:
    print("%-50s %8.3f s   %.1f us per insert" % ("%d row-inserts on a styled table" % n, t, 1e6 * t / n))
