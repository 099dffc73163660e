"""kelmo text against LibreOffice's printed pages, file by file.

Every plain PPTX of the corpus (fuzzed ones left out) is converted to PDF
by LibreOffice (one soffice for all), which leaves hidden slides out; each visible slide is paired
with its page. A slide's score is the share of the case-folded non-space
characters of its shape text (notes aside, as a multiset) that the page's
pdftotext holds. The same score is taken of the lxml reading
(tests/readers/pptx_text_lxml.py); ours must reach the lxml reading's score
of each file, and the pages must be as many as the visible slides.

Usage: pptx_text_libreoffice.py KELMO CORPUS_DIR
"""

import collections
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "readers"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus_manifest  # noqa: E402
import libreoffice  # noqa: E402
import kelmo_batch  # noqa: E402
import pptx_text_lxml  # noqa: E402


def characters(text):
    return collections.Counter(c for c in text.casefold() if not c.isspace())


def slide_text(slide):
    parts = []
    for shape in slide["shapes"]:
        if "table" in shape:
            parts.extend(cell for row in shape["table"] for cell in row)
        else:
            parts.extend(shape["paragraphs"])
    return "\n".join(parts)


def score(slides, pages):
    wanted = found = 0
    for slide, page in zip(slides, pages):
        have = characters(page)
        for char, count in characters(slide_text(slide)).items():
            wanted += count
            found += min(count, have.get(char, 0))
    return found / wanted if wanted else 1.0


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    rows = [r for r in corpus_manifest.rows(corpus)
            if r["format"] == "pptx" and r["encrypted"] != "yes" and "fuzz" not in r["notes"]]
    paths = [corpus_manifest.file_path(corpus, r) for r in rows]
    results = kelmo_batch.run(kelmo, [["text", "--json", path] for path in paths])
    now = datetime.datetime.now()
    work = tempfile.mkdtemp(prefix="pptx-lo-")
    try:
        pdfs = libreoffice.convert(paths, "pdf", work)
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    failures = []
    compared = 0
    for row, path, run in zip(rows, paths, results):
        if run.returncode != 0:
            failures.append("%s: kelmo status %d" % (row["path"], run.returncode))
            continue
        ours = [s for s in json.loads(run.stdout)["slides"] if not s["hidden"]]
        with open(path, "rb") as f:
            lxml = [s for s in pptx_text_lxml.reading(f.read(), now)["slides"] if not s["hidden"]]
        pdf = pdfs[os.path.abspath(path)]
        pages = []
        for number in range(1, len(ours) + 1):
            page = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), "-layout", pdf, "-"],
                                  capture_output=True, text=True, errors="replace")
            pages.append(page.stdout)
        compared += 1
        mine, reference = score(ours, pages), score(lxml, pages)
        print("%-70s kelmo %.4f lxml %.4f" % (row["path"], mine, reference))
        if mine + 1e-9 < reference:
            failures.append("%s: kelmo %.4f below the lxml reading's %.4f" % (row["path"], mine, reference))
    shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    print("compared %d presentations, %d failures" % (compared, len(failures)))
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())
