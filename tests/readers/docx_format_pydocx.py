# kelmo-check
"""Formatting and structure edits saved into real DOCX files, read back by
python-docx (and lxml where python-docx has no reader).

Each case runs one kelmo edit script on a corpus file (-o OUT.docx) and
checks what an independent reader sees in the saved package: run bold,
italic, underline, strike, caps, size and colour; paragraph alignment,
indents, spacing and line spacing; the named style; list membership
(w:numPr) and its level after indent, and outdent; a replacing paragraph
edit; tab stops; section columns; page, column and section breaks and a
section break deleted; the footnote and endnote texts; bookmark marks,
one added and deleted; and that a comment deleted
leaves no trace. Every other paragraph's text is unchanged.
"""

import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import subprocess
import sys
import tempfile
import zipfile

import docx
from docx.enum.section import WD_SECTION
from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_TAB_ALIGNMENT, WD_TAB_LEADER
from docx.shared import Inches, Pt
from lxml import etree

KELMO = kc.kelmo()
CORPUS = kc.corpus()
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def edit(source, out, *operations):
    args = [KELMO, "edit", os.path.join(CORPUS, source), "-o", out]
    for operation in operations:
        args += ["-e", operation]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        failures.append(f"{source} {operations}: kelmo edit failed: {result.stderr.strip()}")
        return None
    return docx.Document(out)


def part(out, name):
    with zipfile.ZipFile(out) as archive:
        return etree.fromstring(archive.read(name))


def runs_covering(paragraph, count):
    """The runs holding the paragraph's first count characters."""
    covered, runs = 0, []
    for run in paragraph.runs:
        if covered >= count:
            break
        if run.text:
            runs.append(run)
            covered += len(run.text)
    return runs


def texts(document):
    return [p.text for p in document.paragraphs]


def main():
    work = tempfile.mkdtemp()
    out = os.path.join(work, "out.docx")
    sample = "poi/document/SampleDoc.docx"
    original = texts(docx.Document(os.path.join(CORPUS, sample)))

    # Character formatting over the first four characters.
    d = edit(sample, out, "format 0:0 4 bold=1 italic=1 underline=1 strike=1 caps=1 size=14 color=FF0000")
    if d:
        for run in runs_covering(d.paragraphs[0], 4):
            f = run.font
            check("format", f.bold and f.italic and f.underline and f.strike and f.all_caps,
                  f"run {run.text!r}: {f.bold} {f.italic} {f.underline} {f.strike} {f.all_caps}")
            check("format size", f.size == Pt(14), f"{run.text!r}: {f.size}")
            check("format colour", str(f.color.rgb) == "FF0000", f"{run.text!r}: {f.color.rgb}")
        check("format text", texts(d) == original, "paragraph texts changed")
    d = edit(sample, out, "format 1:0 4 smallcaps=1 dstrike=1 vertical=sub")
    if d:
        for run in runs_covering(d.paragraphs[1], 4):
            f = run.font
            check("small caps", f.small_caps and f.double_strike and f.subscript,
                  f"{run.text!r}: {f.small_caps} {f.double_strike} {f.subscript}")

    # Paragraph formatting.
    d = edit(sample, out, "paragraph 1:0 1 align=center left=0.5 right=0.25 first=0.25 before=12pt after=6pt line=1.5",
             "paragraph 2:0 1 align=right line=12pt")
    if d:
        f = d.paragraphs[1].paragraph_format
        check("align", f.alignment == WD_ALIGN_PARAGRAPH.CENTER, str(f.alignment))
        check("left", f.left_indent == Inches(0.5), str(f.left_indent))
        check("right", f.right_indent == Inches(0.25), str(f.right_indent))
        check("first", f.first_line_indent == Inches(0.25), str(f.first_line_indent))
        check("before", f.space_before == Pt(12), str(f.space_before))
        check("after", f.space_after == Pt(6), str(f.space_after))
        check("line", f.line_spacing == 1.5, str(f.line_spacing))
        g = d.paragraphs[2].paragraph_format
        check("exact line", g.line_spacing == Pt(12), str(g.line_spacing))
        check("align right", g.alignment == WD_ALIGN_PARAGRAPH.RIGHT, str(g.alignment))
        check("paragraph text", texts(d) == original, "paragraph texts changed")

    # A named style, an existing one and one the sheet lacks (markup in its name).
    d = edit(sample, out, 'style 0:0 1 "Heading 1"', 'style 1:0 1 "My & <Style>"')
    if d:
        check("style", d.paragraphs[0].style.name.lower() == "heading 1", d.paragraphs[0].style.name)
        check("new style", d.paragraphs[1].style.name == "My & <Style>", d.paragraphs[1].style.name)

    # Lists, indent of a list paragraph, outdent of a plain one, tab stops.
    d = edit(sample, out, "list 0:0 2 bullet", "indent 0:0 1", "tab-add 2:0 1.5 center dot", "tab-add 2:0 3 right",
             "tab-add 3:0 2", "tab-delete 3:0 2")
    if d:
        first = d.paragraphs[0]._p.pPr
        check("list", first is not None and first.numPr is not None, "no w:numPr")
        if first is not None and first.numPr is not None:
            check("list level", first.numPr.ilvl is not None and first.numPr.ilvl.val == 1,
                  str(first.numPr.ilvl.val if first.numPr.ilvl is not None else None))
        stops = d.paragraphs[2].paragraph_format.tab_stops
        got = [(s.position, s.alignment, s.leader) for s in stops]
        check("tabs", got == [(Inches(1.5), WD_TAB_ALIGNMENT.CENTER, WD_TAB_LEADER.DOTS),
                              (Inches(3), WD_TAB_ALIGNMENT.RIGHT, WD_TAB_LEADER.SPACES)], str(got))
        check("tab deleted", len(d.paragraphs[3].paragraph_format.tab_stops) == 0,
              str(len(d.paragraphs[3].paragraph_format.tab_stops)))
    # "none" takes a paragraph out of the list and leaves its neighbour in.
    d = edit(sample, out, "list 0:0 25 bullet", "list 0:0 1 none")
    if d:

        def listed(p):
            pPr = p._p.pPr
            numPr = pPr.numPr if pPr is not None else None
            return numPr is not None and numPr.numId is not None and numPr.numId.val != 0

        check("list none", [listed(p) for p in d.paragraphs[:2]] == [False, True],
              str([listed(p) for p in d.paragraphs[:2]]))
    d = edit(sample, out, "indent 2:0 1")
    if d:
        check("indent", d.paragraphs[2].paragraph_format.left_indent == Inches(0.5),
              str(d.paragraphs[2].paragraph_format.left_indent))

    # A replacing paragraph edit keeps only what it gives; outdent undoes
    # one indent.
    d = edit(sample, out, "paragraph 1:0 1 left=1 right=0.5 first=0.25 before=12pt after=6pt line=2",
             "paragraph 1:0 1 replace align=center", "indent 4:0 1", "indent 4:0 1", "outdent 4:0 1")
    if d:
        f = d.paragraphs[1].paragraph_format
        got = (f.alignment, f.left_indent, f.right_indent, f.first_line_indent, f.space_before, f.space_after)
        check("replace", got == (WD_ALIGN_PARAGRAPH.CENTER, None, None, None, None, None), str(got))
        check("replace line", f.line_spacing in (None, 1.0), str(f.line_spacing))
        check("outdent", d.paragraphs[4].paragraph_format.left_indent == Inches(0.5),
              str(d.paragraphs[4].paragraph_format.left_indent))
        check("replace text", texts(d) == original, "paragraph texts changed")

    # Page and column breaks stand inside the paragraph's text at the offset.
    d = edit(sample, out, "page-break 1:3", "column-break 2:2")
    if d:
        body = part(out, "word/document.xml")
        paragraphs = list(body.iter(W + "p"))

        def breaks(p):
            return [b.get(W + "type") for b in p.iter(W + "br")]

        check("page break", breaks(paragraphs[1]) == ["page"], str(breaks(paragraphs[1])))
        check("column break", breaks(paragraphs[2]) == ["column"], str(breaks(paragraphs[2])))
        want = list(original)
        want[1] = want[1][:3] + "\n" + want[1][3:]
        want[2] = want[2][:2] + "\n" + want[2][2:]
        check("break text", texts(d) == want, str(texts(d)[:3]))

    # A section break mid-paragraph splits it; the section after the break
    # starts as asked.
    d = edit(sample, out, "section-break 2:5 oddPage")
    if d:
        check("section break", [s.start_type for s in d.sections] == [WD_SECTION.NEW_PAGE, WD_SECTION.ODD_PAGE],
              str([s.start_type for s in d.sections]))
        want = original[:2] + [original[2][:5], original[2][5:]] + original[3:]
        check("section break text", texts(d) == want, str(texts(d)[:4]))

    # Columns of the sections the range touches.
    d = edit("generated/gen-docx-pydocx-sections.docx", out, "columns 0:0 3 3")
    if d:
        cols = d.sections[0]._sectPr.findall(W + "cols")
        check("columns", [c.get(W + "num") for c in cols] == ["3"], str([c.get(W + "num") for c in cols]))
        check("sections", len(d.sections) == 3, str(len(d.sections)))

    # Deleting the first section's break joins its last paragraph to the
    # next; the joined section keeps the following section's properties.
    sections_file = "generated/gen-docx-pydocx-sections.docx"
    before = docx.Document(os.path.join(CORPUS, sections_file))
    ends = [i for i, p in enumerate(before.paragraphs) if p._p.pPr is not None and p._p.pPr.sectPr is not None]
    if ends:
        first_end = ends[0]
        d = edit(sections_file, out, f"section-break-delete {first_end}:{len(before.paragraphs[first_end].text)}")
        if d:
            check("break deleted", len(d.sections) == len(before.sections) - 1, str(len(d.sections)))
            check("joined section", d.sections[0].orientation == before.sections[1].orientation,
                  f"{d.sections[0].orientation} {before.sections[1].orientation}")
            was = texts(before)
            want = was[:first_end] + [was[first_end] + was[first_end + 1]] + was[first_end + 2:]
            check("joined text", texts(d) == want, str(texts(d)[first_end - 1:first_end + 2]))
    else:
        check("sections file", False, "no paragraph ends a section")

    # Notes and bookmarks.
    d = edit("poi/document/footnotes.docx", out, 'footnote 0:4 "Second & <note>"', 'endnote 0:2 "End \\"note\\""',
             'bookmark 0:0 3 "Mark & <one>"', 'bookmark 0:1 2 gone', 'bookmark-delete gone')
    if d:
        footnotes = part(out, "word/footnotes.xml")
        notes = ["".join(n.itertext()) for n in footnotes.findall(W + "footnote")]
        check("footnote", any("Second & <note>" in n for n in notes), str(notes))
        endnotes = part(out, "word/endnotes.xml")
        notes = ["".join(n.itertext()) for n in endnotes.findall(W + "endnote")]
        check("endnote", any('End "note"' in n for n in notes), str(notes))
        body = part(out, "word/document.xml")
        starts = [b.get(W + "name") for b in body.iter(W + "bookmarkStart")]
        check("bookmark", "Mark & <one>" in starts, str(starts))
        check("bookmark deleted", "gone" not in starts, str(starts))
        ids = {b.get(W + "id") for b in body.iter(W + "bookmarkStart")}
        ends = {b.get(W + "id") for b in body.iter(W + "bookmarkEnd")}
        check("bookmark ends", ids == ends, f"{ids} {ends}")
        references = len(list(body.iter(W + "footnoteReference"))) + len(list(body.iter(W + "endnoteReference")))
        check("note references", references >= 2, str(references))

    # A comment deleted leaves no entry, mark or reference behind.
    d = edit("poi/document/testComment.docx", out, "comment-delete 1")
    if d:
        body = part(out, "word/document.xml")
        left = [e.tag for e in body.iter() if isinstance(e.tag, str) and e.tag.startswith(W + "comment")]
        check("comment marks", left == [], str(left))
        comments = part(out, "word/comments.xml")
        check("comment entry", comments.findall(W + "comment") == [], etree.tostring(comments)[:200])
        check("comment text", d.paragraphs[0].text == "this is a comment paragraph!", d.paragraphs[0].text)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
