"""New packages open in LibreOffice without repair, checked by
docx_fresh_libreoffice.sh.

kelmo edit --new docx (A4 and Letter) and kelmo convert --fresh of every
plain corpus DOCX kelmo reads are converted by LibreOffice to text, to PDF
and to DOCX (one soffice per format). Each non-empty line of kelmo's text of
the source must be in LibreOffice's text of the new package and in kelmo's
text of LibreOffice's re-save, white space aside. Lines LibreOffice's text of
the source itself lacks are left out and counted: its text export (and its
re-save) shows what kelmo text leaves out (tracked deletions, note reference
marks, check box form fields as a symbol glyph), so those lines are not ours
to match. The check boxes of a source's main part (their states, shown
checked or not, in order) must be in LibreOffice's re-save of the new
package; their names are not compared, as LibreOffice's re-save of the
source itself writes them empty.

Usage: docx_fresh_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_batch  # noqa: E402
import libreoffice  # noqa: E402

TEXT = "txt:Text (encoded):UTF8"
# Corpus sources LibreOffice does not load ("source file could not be
# loaded"): their new packages are still checked, against kelmo's text alone.
SOURCE_NOT_LOADED = {
    "poi/document/ExternalEntityInText.docx": "its main part declares an external entity",
    "poi/openxml4j/OPCCompliance_DerivedPartNameFAIL.docx": "a part name the package rules forbid",
}


def squeeze(text):
    return re.sub(r"\s+", "", text.replace("\ufeff", ""))


W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def check_boxes(path):
    """The check boxes of a package's main part in order: (name, shown
    checked), their own state over their default; none when it has no
    main part."""
    try:
        with zipfile.ZipFile(path) as z:
            root = ET.fromstring(z.read("word/document.xml"))
    except (KeyError, zipfile.BadZipFile, ET.ParseError):
        return []
    on = lambda e: e is not None and e.get(W + "val", "1") not in ("0", "false", "off")  # noqa: E731
    boxes = []
    for data in root.iter(W + "ffData"):
        box = data.find(W + "checkBox")
        if box is None:
            continue
        name = data.find(W + "name")
        checked = box.find(W + "checked")
        boxes.append((name.get(W + "val", "") if name is not None else "",
                      on(checked) if checked is not None else on(box.find(W + "default"))))
    return boxes


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def main():
    kelmo, corpus, work = sys.argv[1:4]
    new, txt, pdf, resaved, sources = (os.path.join(work, d) for d in ("in", "txt", "pdf", "resaved", "src"))
    for d in (new, sources):
        os.makedirs(d)
    subprocess.run([kelmo, "edit", "--new", "docx", "--paper", "a4", "-o", os.path.join(new, "new-a4.docx"),
                    "-e", 'insert 0:0 "Fish & <chips> \\"now\\""'], check=True)
    subprocess.run([kelmo, "edit", "--new", "docx", "--paper", "letter", "-o", os.path.join(new, "new-letter.docx"),
                    "-e", 'insert 0:0 "Letter page"'], check=True)
    cases = [("new-a4", 'Fish & <chips> "now"', None), ("new-letter", "Letter page", None)]
    rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "docx" and r["encrypted"] == "no"]
    texts = kelmo_batch.run(kelmo, [["text", corpus_manifest.file_path(corpus, r)] for r in rows])
    readable = [(r, t) for r, t in zip(rows, texts) if t.returncode == 0]
    jobs = []
    for n, (row, text) in enumerate(readable, 1):
        name = "c%d" % n
        jobs.append(["convert", "--fresh", corpus_manifest.file_path(corpus, row), os.path.join(new, name + ".docx")])
        source = None
        # A source without text gives LibreOffice nothing to write, and has no line to compare.
        if row["path"] not in SOURCE_NOT_LOADED and text.stdout.strip():
            source = os.path.join(sources, name + ".docx")
            os.symlink(corpus_manifest.file_path(corpus, row), source)
        cases.append((name, text.stdout.decode("utf-8", "replace"), source))
    labels = {"c%d" % n: row["path"] for n, (row, _) in enumerate(readable, 1)}
    failures = [("%s: convert --fresh: %s" % (labels[j[3].rsplit("/", 1)[1][:-5]], r.stderr.decode(errors="replace")))
                for j, r in zip(jobs, kelmo_batch.run(kelmo, jobs)) if r.returncode != 0]
    files = sorted(os.path.join(new, f) for f in os.listdir(new))
    try:
        libreoffice.convert(files, TEXT, txt)
        libreoffice.convert(files, "pdf", pdf)
        libreoffice.convert(files, "docx", resaved)
        libreoffice.convert([c[2] for c in cases if c[2]], TEXT, sources)
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    back = kelmo_batch.run(kelmo, [["text", os.path.join(resaved, c[0] + ".docx")] for c in cases])
    lines = otherwise = 0
    for (name, want, source), again in zip(cases, back):
        label = labels.get(name, name)
        got = squeeze(read(os.path.join(txt, name + ".txt")))
        theirs = squeeze(read(os.path.join(sources, name + ".txt"))) if source else None
        if again.returncode != 0:
            failures.append("%s: kelmo does not open LibreOffice's re-save" % label)
        resave = squeeze(again.stdout.decode("utf-8", "replace"))
        for line in want.splitlines():
            piece = squeeze(line)
            if not piece:
                continue
            lines += 1
            if theirs is not None and piece not in theirs:
                otherwise += 1
                continue
            if piece not in got:
                failures.append("%s: LibreOffice's text lacks: %s" % (label, line.strip()))
            if piece not in resave:
                failures.append("%s: LibreOffice's re-save lacks: %s" % (label, line.strip()))
    boxes = 0
    for name, _, source in cases:
        want = check_boxes(source) if source else []
        if not want:
            continue
        boxes += len(want)
        got = check_boxes(os.path.join(resaved, name + ".docx"))
        if [w[1] for w in want] != [g[1] for g in got]:
            failures.append("%s: LibreOffice's re-save shows check boxes %r, the source %r" % (
                labels.get(name, name), [g[1] for g in got], [w[1] for w in want]))
    print("check boxes compared: %d" % boxes)
    for failure in failures:
        print("FAIL: " + failure)
    print("compared %d documents (%d lines; %d that LibreOffice shows otherwise in the source too), %d PDFs, "
          "%d failures" % (len(cases), lines, otherwise, len(os.listdir(pdf)), len(failures)))
    return 1 if failures or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
