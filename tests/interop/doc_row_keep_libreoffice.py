"""A table near a page's foot, in DOC files LibreOffice writes from small
DOCX files made here: where the first paragraph of a row's first cell
keeps with the next, the row moves whole to the next page rather than
split; where no paragraph does, or only a later one, the row splits, and a
row kept by nothing stays above a next row that moves on. Every cell line must stand on the
page LibreOffice puts it on.

Usage: doc_row_keep_libreoffice.py KELMO WORKDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

# (name, filler paragraphs, the rows as (lines, index of the cell paragraph
# kept with the next or None, the lines' size in points), whether the first
# row moves whole). A page holds 46 lines of 12 points: 43 fillers leave
# room for some of a six-line row, 40 for a first row of six lines with
# one line to spare, where a line of 24 points does not fit.
CASES = [
    ("no paragraph kept", 43, [(6, None, 12)], False),
    ("the first paragraph kept with the next", 43, [(6, 0, 12)], True),
    ("a later paragraph kept with the next", 43, [(6, 2, 12)], False),
    ("a row not kept stays above the next", 40, [(6, None, 12), (3, None, 24)], False),
]


def write_docx(path, fillers, rows):
    from docx import Document
    from docx.shared import Pt
    d = Document()
    style = d.styles["Normal"]
    style.font.size = Pt(12)
    style.paragraph_format.space_after = Pt(0)
    style.paragraph_format.space_before = Pt(0)
    style.paragraph_format.line_spacing = 1.0
    for i in range(fillers):
        d.add_paragraph("Filler %d" % i)
    table = d.add_table(rows=len(rows), cols=1)
    for r, (lines, kept, size) in enumerate(rows):
        cell = table.rows[r].cells[0]
        cell.paragraphs[0].add_run("Cellline%d_0" % r).font.size = Pt(size)
        for i in range(1, lines):
            cell.add_paragraph().add_run("Cellline%d_%d" % (r, i)).font.size = Pt(size)
        if kept is not None:
            cell.paragraphs[kept].paragraph_format.keep_with_next = True
    d.add_paragraph("After")
    d.save(path)


def pages_of_lines(pdf):
    found = {}
    for number, words in enumerate(compare.words_by_page(pdf)):
        for w in words:
            if w.text.startswith("Cellline"):
                found[w.text] = number + 1
    return found


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    libreoffice.skip_unless_available(uno=False)
    kc.need_programs("pdftotext", package="poppler-utils")
    try:
        import docx  # noqa: F401
    except ImportError:
        kc.skip("python-docx is missing")
    sources = []
    for k, (_, fillers, rows, _) in enumerate(CASES):
        sources.append(os.path.join(work, "case%d.docx" % k))
        write_docx(sources[-1], fillers, rows)
    made = libreoffice.convert(sources, "doc", os.path.join(work, "doc"))
    docs = [made[os.path.abspath(s)] for s in sources]
    theirs = libreoffice.convert(docs, "pdf", os.path.join(work, "lo"))
    jobs = [["convert", d, os.path.join(work, "ours%d.pdf" % k)] for k, d in enumerate(docs)]
    for job, result in zip(jobs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-200:]))
    failures = []
    for k, (name, _, rows, moves) in enumerate(CASES):
        lo = pages_of_lines(theirs[os.path.abspath(docs[k])])
        ours = pages_of_lines(jobs[k][2])
        first = {page for line, page in lo.items() if line.startswith("Cellline0_")}
        if len(lo) != sum(row[0] for row in rows) or (first == {2}) != moves:
            kc.fail("%s: LibreOffice's pages %s are not what this case was made for" % (name, lo))
        if ours != lo:
            failures.append("%s: cell lines on pages %s, LibreOffice's %s" % (name, ours, lo))
        print("%s: the first row %s" % (name, "moves on whole" if moves else "stays"))
    if failures:
        kc.fail("; ".join(failures))


if __name__ == "__main__":
    main()
