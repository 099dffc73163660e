"""A one-row table near a page's foot, in DOC files LibreOffice writes from
small DOCX files made here: where the first paragraph of its cell keeps
with the next, the row moves whole to the next page; where no paragraph
does, or only a later one, the row splits. Every cell line must stand on
the page LibreOffice puts it on.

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

# (name, index of the cell paragraph kept with the next or None, whether
# the row moves whole)
CASES = [
    ("no paragraph kept", None, False),
    ("the first paragraph kept with the next", 0, True),
    ("a later paragraph kept with the next", 2, False),
]
LINES = 6


def write_docx(path, kept):
    from docx import Document
    from docx.shared import Pt
    d = Document()
    style = d.styles["Normal"]
    style.font.size = Pt(12)
    style.paragraph_format.space_after = Pt(0)
    style.paragraph_format.space_before = Pt(0)
    style.paragraph_format.line_spacing = 1.0
    # Room for only some of the six cell lines at the first page's foot.
    for i in range(43):
        d.add_paragraph("Filler %d" % i)
    cell = d.add_table(rows=1, cols=1).rows[0].cells[0]
    cell.paragraphs[0].add_run("Cellline0")
    for i in range(1, LINES):
        cell.add_paragraph("Cellline%d" % i)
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
    for k, (_, kept, _) in enumerate(CASES):
        sources.append(os.path.join(work, "case%d.docx" % k))
        write_docx(sources[-1], kept)
    made = libreoffice.convert(sources, "doc", os.path.join(work, "doc"))
    docs = [made[os.path.abspath(s)] for s in sources]
    theirs = libreoffice.convert(docs, "pdf", os.path.join(work, "lo"))
    jobs = [["convert", d, os.path.join(work, "ours%d.pdf" % k)] for k, d in enumerate(docs)]
    for job, result in zip(jobs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-200:]))
    failures = []
    for k, (name, _, moves) in enumerate(CASES):
        lo = pages_of_lines(theirs[os.path.abspath(docs[k])])
        ours = pages_of_lines(jobs[k][2])
        if len(lo) != LINES or (set(lo.values()) == {2}) != moves:
            kc.fail("%s: LibreOffice's pages %s are not what this case was made for" % (name, lo))
        if ours != lo:
            failures.append("%s: cell lines on pages %s, LibreOffice's %s" % (name, ours, lo))
        print("%s: %s" % (name, "moves whole" if moves else "splits"))
    if failures:
        kc.fail("; ".join(failures))


if __name__ == "__main__":
    main()
