"""Whole-process benchmark of `kelmo dump FILE glyphs`, run by hand:

    /usr/bin/python3 bench/docx_glyphs_bench.py build/bench/tools/kelmo/kelmo

Builds with python-docx a document of about 500 pages (body paragraphs of
mixed runs, tabs and breaks, and a table every 40 paragraphs), then times,
each in a process of its own and best of three, kelmo's glyph view (package
read, every container walked, one line per paragraph) against python-docx's
open plus `paragraph.text` of every body and cell paragraph."""

import os, subprocess, sys, tempfile, time
import docx

kelmo = sys.argv[1]
tmp = tempfile.mkdtemp(prefix="kelmo-glyphs-bench-")
path = os.path.join(tmp, "pages500.docx")
words = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore "
         "et dolore magna aliqua").split()
document = docx.Document()
for i in range(6000):
    p = document.add_paragraph()
    for k in range(4):
        run = p.add_run(" ".join(words[(i + k + j) % len(words)] for j in range(6)) + " ")
        run.bold = k == 1
    p.runs[2].add_tab()
    if i % 40 == 39:
        table = document.add_table(rows=6, cols=4)
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "cell %d %d" % (r, c)
document.save(path)

PEER = ("import docx, sys\n"
        "d = docx.Document(sys.argv[1])\n"
        "n = sum(len(p.text) for p in d.paragraphs)\n"
        "def cells(t):\n"
        "    global n\n"
        "    for row in t.rows:\n"
        "        for tc in row._tr.tc_lst:\n"
        "            c = docx.table._Cell(tc, t)\n"
        "            n += sum(len(p.text) for p in c.paragraphs)\n"
        "            for inner in c.tables: cells(inner)\n"
        "for t in d.tables: cells(t)\n"
        "print(n)\n")


def best(args):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times)


ours = best([kelmo, "dump", path, "glyphs"])
peer = best(["/usr/bin/python3", "-c", PEER, path])
print("document: %s, %d bytes" % (path, os.path.getsize(path)))
print("kelmo dump glyphs      %.3f s" % ours)
print("python-docx texts      %.3f s" % peer)
print("ratio kelmo/python-docx %.2f" % (ours / peer))
