"""Whole-process benchmark of DOCX text as documents grow, run by hand:

    /usr/bin/python3 bench/docx_text_growth.py build/bench/tools/kelmo/kelmo

Makes with python-docx a document of 250 sections (a heading, five
paragraphs of 40 words and a 3 x 3 table each: about 62 pages), and from its
body repeated 10 and 100 times documents of about 617 and 6,170 pages
(python-docx itself slows down past a few thousand sections). Then runs
`kelmo text --json FILE` and python-docx reading every paragraph's and
cell's text, each in a process of its own, and prints CPU time (user +
system), CPU time per page, peak RSS and the kelmo / python-docx ratios.
Per-page time flat from the smallest size to the largest says the reader is
linear in the document."""

import os, re, shutil, subprocess, sys, tempfile, zipfile

kelmo = sys.argv[1]
tmp = tempfile.mkdtemp(prefix="kelmo-docx-growth-")
PY = "/usr/bin/python3"
READ = r"""
import sys, docx
d = docx.Document(sys.argv[1])
out = [p.text for p in d.paragraphs]
for t in d.tables:
    out += [[c.text for c in r.cells] for r in t.rows]
"""


def make_base(path, sections=250):
    import docx
    document = docx.Document()
    words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor".split()
    for t in range(sections):
        document.add_heading("Heading %d" % t, level=2)
        for p in range(5):
            document.add_paragraph(" ".join(words[(t + p + i) % len(words)] for i in range(40)))
        table = document.add_table(rows=3, cols=3)
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "r%dc%d t%d" % (r, c, t)
    document.save(path)


def repeated(base, path, times):
    with zipfile.ZipFile(base) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as out:
        doc = src.read("word/document.xml").decode()
        m = re.search(r"<w:body>(.*)(<w:sectPr.*</w:sectPr>)</w:body>", doc, re.S)
        doc = doc[:m.start(1)] + m.group(1) * times + doc[m.start(2):]
        for info in src.infolist():
            out.writestr(info.filename, doc.encode() if info.filename == "word/document.xml" else src.read(info))


def measured(argv):
    """CPU seconds (user + system) and peak RSS in MB of one run."""
    p = subprocess.run(["/usr/bin/time", "-f", "%U %S %M"] + argv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    user, system, peak = p.stderr.strip().splitlines()[-1].split()
    return float(user) + float(system), int(peak) / 1024


base = os.path.join(tmp, "62.docx")
make_base(base)
sizes = [(62, base)]
for pages, times in ((617, 10), (6170, 100)):
    path = os.path.join(tmp, "%d.docx" % pages)
    repeated(base, path, times)
    sizes.append((pages, path))
print("%6s %10s %10s %9s %10s %10s %9s %6s %6s" % ("pages", "kelmo s", "ms/page", "MB", "py-docx s", "ms/page",
                                                  "MB", "cpu", "mem"))
for pages, path in sizes:
    ours = min((measured([kelmo, "text", "--json", path]) for _ in range(2)), key=lambda r: r[0])
    peer = min((measured([PY, "-c", READ, path]) for _ in range(2)), key=lambda r: r[0])
    print("%6d %10.2f %10.3f %9.0f %10.2f %10.3f %9.0f %6.2f %6.2f" % (
        pages, ours[0], 1000 * ours[0] / pages, ours[1], peer[0], 1000 * peer[0] / pages, peer[1],
        ours[0] / peer[0], ours[1] / peer[1]))
shutil.rmtree(tmp)
