"""Makes the DOC file of doc_save_bench (python-docx writes a DOCX of about
300 pages with headings, list paragraphs, bold and italic runs and a table
every page, which LibreOffice converts to DOC), then times in separate
processes, with peak memory, `kelmo edit FILE -o OUT.doc` (with no
operation and with two text edits) against LibreOffice's --convert-to doc
of the same file, and `kelmo convert save.docx OUT.doc` (a new DOC from the
model) against LibreOffice's --convert-to doc of the DOCX.

Usage: /usr/bin/python3 bench/doc_save_bench.py KELMO WORKDIR
(KELMO a Release build's kelmo). Prints one line per program and the ratio;
run build/release/bench/doc_save_bench with KELMO_DOC_BENCH_FILE=
WORKDIR/save.doc for the in-process figures.
"""

import os
import subprocess
import sys

import docx

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from doc_open_bench import peak_of  # noqa: E402


def make(work):
    path = os.path.join(work, "save.doc")
    if os.path.exists(path):
        return path
    document = docx.Document()
    words = "the quick brown fox jumps over the lazy dog while five boxing wizards jump quickly".split()
    for page in range(300):
        document.add_heading("Section %d" % (page + 1), level=1)
        for line in range(6):
            paragraph = document.add_paragraph(style="List Bullet" if line % 3 == 1 else None)
            for i in range(6):
                run = paragraph.add_run(" ".join(words[(page + line + i + k) % len(words)] for k in range(7)) + " ")
                run.bold = i % 3 == 0
                run.italic = i % 3 == 1
        table = document.add_table(rows=3, cols=3)
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                cell.text = "cell %d.%d" % (r, c)
    source = os.path.join(work, "save.docx")
    document.save(source)
    subprocess.run(["soffice", profile(work), "--headless", "--convert-to", "doc", "--outdir", work, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def profile(work):
    """LibreOffice's user profile in WORKDIR: a run beside another one
    shares none of its state."""
    return "-env:UserInstallation=file://" + os.path.abspath(os.path.join(work, "lo-profile"))


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    path = make(work)
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    print("file: %s, %.1f MB" % (path, os.path.getsize(path) / 1e6))
    source = os.path.join(work, "save.docx")
    lo = ["soffice", profile(work), "--headless", "--convert-to", "doc", "--outdir"]
    programs = [
        ("kelmo edit -o OUT.doc", [kelmo, "edit", path, "-o", os.path.join(out, "kelmo.doc")]),
        ("kelmo edit -o OUT.doc -e insert", [kelmo, "edit", path, "-o", os.path.join(out, "kelmo-edit.doc"),
                                             "-e", "insert 0:0 \"Typed \"", "-e", "insert 40:3 \"\\r\""]),
        ("LibreOffice --convert-to doc", lo + [out, path]),
        ("kelmo convert DOCX OUT.doc", [kelmo, "convert", source, os.path.join(out, "kelmo-new.doc")]),
        ("LibreOffice DOCX --convert-to doc", lo + [os.path.join(out, "lo-new"), source]),
    ]
    results = {}
    for name, command in programs:
        best = min((peak_of(command) for _ in range(3)), key=lambda r: r[0])
        results[name] = best
        print("%-34s %8.3f s  peak %8.1f MB  status %d" % (name, best[0], best[1], best[2]))
    lo_doc, lo_docx = results["LibreOffice --convert-to doc"][0], results["LibreOffice DOCX --convert-to doc"][0]
    print("LibreOffice / kelmo, DOC save: %.2f" % (lo_doc / results["kelmo edit -o OUT.doc"][0]))
    print("LibreOffice / kelmo, DOC save with edits: %.2f" % (lo_doc / results["kelmo edit -o OUT.doc -e insert"][0]))
    print("LibreOffice / kelmo, DOCX to a new DOC: %.2f" % (lo_docx / results["kelmo convert DOCX OUT.doc"][0]))


if __name__ == "__main__":
    main()
