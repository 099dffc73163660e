"""Cells merged down a column, in DOC files LibreOffice writes from small
DOCX files made here: the merged cell's text stands once, in its first
row; the rows it covers keep their own cells' heights, and what its text
needs past them lands on the merge's last row. Every word of the table and
the paragraph after it must stand where LibreOffice draws it (within 3 pt).
The DOC we write from each DOCX keeps the merges: LibreOffice draws every
word of it at the height it draws its own DOC's.

Usage: doc_merged_cells_libreoffice.py KELMO WORKDIR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_compare as compare  # noqa: E402

NEAR = 3.0

# (name, the merged cell's lines, the next column's lines per row the
# merge covers, then rows after the merge as lines per cell).
CASES = [
    ("a merge taller than its rows", 6, [1, 1, 1], [1]),
    ("a merge shorter than its rows", 1, [2, 2], [1]),
    ("two merges ending on the same row", 4, [1, 1], [2]),
]


def write_docx(path, merged, beside, after):
    from docx import Document
    from docx.shared import Pt
    d = Document()
    style = d.styles["Normal"]
    style.font.size = Pt(12)
    style.paragraph_format.space_after = Pt(0)
    style.paragraph_format.space_before = Pt(0)
    style.paragraph_format.line_spacing = 1.0
    d.add_paragraph("Before")
    columns = 3
    table = d.add_table(rows=len(beside) + len(after), cols=columns)
    table.style = "Table Grid"
    first = table.cell(0, 0).merge(table.cell(len(beside) - 1, 0))
    first.paragraphs[0].add_run("Merged0")
    for i in range(1, merged):
        first.add_paragraph("Merged%d" % i)
    # The last column merges over the same rows, its text one line.
    table.cell(0, 2).merge(table.cell(len(beside) - 1, 2)).paragraphs[0].add_run("Right0")
    for r, lines in enumerate(beside):
        cell = table.cell(r, 1)
        cell.paragraphs[0].add_run("Beside%d_0" % r)
        for i in range(1, lines):
            cell.add_paragraph("Beside%d_%d" % (r, i))
    for k, lines in enumerate(after):
        r = len(beside) + k
        for c in range(columns):
            cell = table.cell(r, c)
            cell.paragraphs[0].add_run("Below%d_%d_0" % (k, c))
            for i in range(1, lines):
                cell.add_paragraph("Below%d_%d_%d" % (k, c, i))
    d.add_paragraph("After")
    d.save(path)


def places(pdf):
    found = {}
    for number, words in enumerate(compare.words_by_page(pdf)):
        for w in words:
            found[w.text] = (number + 1, w.x, w.top)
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
    for k, (_, merged, beside, after) in enumerate(CASES):
        sources.append(os.path.join(work, "case%d.docx" % k))
        write_docx(sources[-1], merged, beside, after)
    made = libreoffice.convert(sources, "doc", os.path.join(work, "doc"))
    docs = [made[os.path.abspath(s)] for s in sources]
    theirs = libreoffice.convert(docs, "pdf", os.path.join(work, "lo"))
    jobs = [["convert", d, os.path.join(work, "ours%d.pdf" % k)] for k, d in enumerate(docs)]
    written = [os.path.join(work, "written%d.doc" % k) for k in range(len(CASES))]
    jobs += [["convert", s, w] for s, w in zip(sources, written)]
    for job, result in zip(jobs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-200:]))
    rewritten = libreoffice.convert(written, "pdf", os.path.join(work, "lo-written"))
    failures = []
    for k, (name, merged, beside, after) in enumerate(CASES):
        lo = places(theirs[os.path.abspath(docs[k])])
        ours = places(jobs[k][2])
        wanted = ["Merged%d" % i for i in range(merged)] + ["Right0", "After"]
        if any(word not in lo for word in wanted):
            kc.fail("%s: LibreOffice's page lacks some of %s: %s" % (name, wanted, sorted(lo)))
        wrong = []
        for word, (page, x, top) in sorted(lo.items()):
            mine = ours.get(word)
            if not mine or mine[0] != page or abs(mine[1] - x) > NEAR or abs(mine[2] - top) > NEAR:
                wrong.append("%s at %s, LibreOffice's %s" % (
                    word, "nowhere" if not mine else "p%d %.1f,%.1f" % mine, "p%d %.1f,%.1f" % (page, x, top)))
        if wrong:
            failures.append("%s: %s" % (name, "; ".join(wrong[:6])))
        again = places(rewritten[os.path.abspath(written[k])])
        moved = ["%s at %s, %.1f in its own DOC" % (word, "nowhere" if word not in again else "p%d %.1f" % (
            again[word][0], again[word][2]), top) for word, (page, _, top) in sorted(lo.items())
            if word not in again or again[word][0] != page or abs(again[word][2] - top) > NEAR]
        if moved:
            failures.append("%s, the DOC we wrote, in LibreOffice: %s" % (name, "; ".join(moved[:6])))
        print("%s: %d words, the paragraph after at %.1f pt" % (name, len(lo), lo["After"][2]))
    if failures:
        kc.fail("; ".join(failures))


if __name__ == "__main__":
    main()
