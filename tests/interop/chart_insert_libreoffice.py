"""New charts of kelmo edit -e 'chart-insert ...' in LibreOffice, checked by
chart_insert_libreoffice.sh. The cases (a new document each, and one into a
corpus DOCX) are converted by one soffice to PDF and by another to DOCX:
pdftotext of the PDF must show every category and series name of the
inserted chart, and LibreOffice's own DOCX re-save must hold a chart with
the same series names, categories and values (lxml).

Usage: chart_insert_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
from lxml import etree  # noqa: E402

C = "http://schemas.openxmlformats.org/drawingml/2006/chart"

CASES = [
    ("col", None, ["Q1", "Q2", "Q3"], [("North", ["10", "40", "50"]), ("South", ["30", "60", "70"])]),
    ("bar", "stacked", ["x&y", "a<b", 'say "hi"', "]]>"], [("R&D", ["1.5", "2", "0", "3"])]),
    ("col", "percentStacked", ["Straße", "Ελλάδα", "Ünïcödé"], [("Größe", ["1", "2", "3"]), ("Ÿ", ["4", "3", "2"])]),
    ("bar", "clustered", ["Jan", "Feb", "Mar", "Apr", "May"],
     [("s%d" % k, [str(k + i) for i in range(5)]) for k in range(1, 6)]),
]
CORPUS_FILE = "poi/document/52288.docx"


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def operation(case):
    kind, grouping, categories, series = case
    words = ["chart-insert", "0:0", kind] + ([grouping] if grouping else []) + [quoted(",".join(categories))]
    return " ".join(words + [quoted(n + "=" + ",".join(v)) for n, v in series])


def squeeze(text):
    return re.sub(r"\s+", "", text)


def resaved_series(path):
    """(name, categories, values) of every series of every chart part."""
    out = []
    with zipfile.ZipFile(path) as archive:
        for entry in archive.namelist():
            if "/charts/" not in entry or not entry.endswith(".xml") or "_rels" in entry:
                continue
            root = etree.fromstring(archive.read(entry))
            for ser in root.iter("{%s}ser" % C):
                name = ser.findtext("{%s}tx//{%s}v" % (C, C))
                cats = [p.findtext("{%s}v" % C) for p in ser.iterfind("{%s}cat//{%s}pt" % (C, C))]
                vals = [float(p.findtext("{%s}v" % C)) for p in ser.iterfind("{%s}val//{%s}pt" % (C, C))]
                out.append((name, cats, vals))
    return out


def main(kelmo, corpus, work):
    libreoffice.skip_unless_available(uno=False)
    os.makedirs(work, exist_ok=True)
    made = []
    for n, case in enumerate(CASES):
        out = os.path.join(work, "case%d.docx" % n)
        subprocess.run([kelmo, "edit", "--new", "docx", "-o", out, "-e", operation(case)], check=True)
        made.append((out, case))
    source = os.path.join(corpus, CORPUS_FILE)
    if os.path.exists(source):
        out = os.path.join(work, "corpus.docx")
        subprocess.run([kelmo, "edit", source, "-o", out, "-e", operation(CASES[0])], check=True)
        made.append((out, CASES[0]))
    files = [m[0] for m in made]
    pdfs = libreoffice.convert(files, "pdf", os.path.join(work, "pdf"))
    resaves = libreoffice.convert(files, "docx:MS Word 2007 XML", os.path.join(work, "docx"))
    faults, passed = [], 0
    for path, case in made:
        _, _, categories, series = case
        label = os.path.basename(path)
        text = squeeze(subprocess.run(["pdftotext", "-enc", "UTF-8", pdfs[path], "-"], check=True,
                                      capture_output=True).stdout.decode("utf-8"))
        these = ["%s: the PDF lacks %r" % (label, t) for t in categories + [n for n, _ in series]
                 if squeeze(t) not in text]
        got = resaved_series(resaves[path])
        want = [(n, categories, [float(v) for v in values]) for n, values in series]
        if got[-len(want):] != want:
            these.append("%s: the re-save holds %r for %r" % (label, got, want))
        faults += these
        passed += not these
    for fault in faults:
        print(fault)
    print("chart-insert in LibreOffice: %d of %d cases pass" % (passed, len(made)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
