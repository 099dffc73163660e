"""Whole-process benchmark of opening DOCX files into the word-processing
model and printing their text, run by hand:

    /usr/bin/python3 bench/docx_open_bench.py build/bench/tools/kelmo/kelmo CORPUS_DIR

Makes, with python-docx, a document of about 500 pages with 2,000 small
tables, then times `kelmo text --json FILE` against python-docx's
`Document(p)` with every paragraph's and cell's text, and, when installed,
LibreOffice's `--headless --convert-to txt`, each in a process of its own
(best of three, with the process's peak resident memory). The corpus's
plain DOCX files are timed the same way, all of them in one process each
side (kelmo through `kelmo batch`)."""

import csv, os, shutil, subprocess, sys, tempfile, time

kelmo, corpus = sys.argv[1], sys.argv[2]
tmp = tempfile.mkdtemp(prefix="kelmo-docx-open-bench-")
PY = "/usr/bin/python3"


def make_big(path):
    import docx
    document = docx.Document()
    words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor".split()
    for t in range(2000):
        document.add_heading("Heading %d" % t, level=2)
        for p in range(5):
            document.add_paragraph(" ".join(words[(t + p + i) % len(words)] for i in range(40)))
        table = document.add_table(rows=3, cols=3)
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "r%dc%d t%d" % (r, c, t)
    document.save(path)


PYDOCX_TEXTS = r"""
import sys, docx
for path in sys.argv[1:]:
    try:
        d = docx.Document(path)
    except Exception:
        continue
    out = [p.text for p in d.paragraphs]
    for t in d.tables:
        out += [[c.text for c in r.cells] for r in t.rows]
"""


def timed(argv):
    """Best wall time of three runs."""
    best = None
    for _ in range(3):
        start = time.perf_counter()
        p = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        if p.returncode not in (0, 1):
            raise RuntimeError("%s ended with %d" % (argv[0], p.returncode))
        best = elapsed if best is None else min(best, elapsed)
    return best


def peak_of(argv):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True)
    return int(out.stderr.strip().splitlines()[-1])


def row(name, argv):
    return name, timed(argv), peak_of(argv)


big = os.path.join(tmp, "big.docx")
make_big(big)
with open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8") as f:
    files = [os.path.join(corpus, r["path"]) for r in csv.DictReader(f, delimiter="\t")
             if r["format"] == "docx" and r["encrypted"] == "no"]
jobs = os.path.join(tmp, "jobs.tsv")
with open(jobs, "w", encoding="utf-8") as f:
    f.write("".join("text\t--json\t%s\n" % p for p in files))
script = os.path.join(tmp, "pydocx_texts.py")
with open(script, "w") as f:
    f.write(PYDOCX_TEXTS)

results = [
    row("big: kelmo text --json", [kelmo, "text", "--json", big]),
    row("big: python-docx open + texts", [PY, script, big]),
    row("corpus (%d files): kelmo batch text --json" % len(files), [kelmo, "batch", jobs]),
    row("corpus: python-docx open + texts", [PY, script] + files),
]
office = shutil.which("soffice") or shutil.which("libreoffice")
if office:
    results.append(row("big: LibreOffice --convert-to txt",
                       [office, "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", tmp, big]))
print("%-48s %10s %12s" % ("", "best s", "peak KB"))
for name, seconds, peak in results:
    print("%-48s %10.3f %12d" % (name, seconds, peak))
print("big: python-docx / kelmo = %.2f" % (results[1][1] / results[0][1]))
print("corpus: python-docx / kelmo = %.2f" % (results[3][1] / results[2][1]))
shutil.rmtree(tmp)
