"""Reads the DOCX files the paragraph panel tests saved.

cases DIR: DIR/cases.tsv lists file, source, kind (word, paragraph,
paragraphs), step (style, bullet, numbered, indent, layout) and the
selected texts (JSON). python-docx and lxml check that step's properties
on the selected runs or paragraphs, and that every other paragraph reads
as in the source (text, alignment, spacing, its runs' looks).

undo DIR: DIR/undo.tsv lists a change and three files: saved before it,
after it, and after one undo. The change must show in the body and the
undo must give back the body saved before (canonical XML).

Exit 77 without python-docx or lxml."""
import io
import json
import os
import sys
import zipfile

try:
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH, WD_COLOR_INDEX
    from docx.oxml.ns import qn
    from docx.shared import RGBColor
    from docx.text.paragraph import Paragraph
    from lxml import etree
except ImportError:
    print("python-docx or lxml is not installed")
    sys.exit(77)

failures = []


def fail(where, message):
    failures.append("%s: %s" % (where, message))


def body(path):
    """The body as canonical XML, empty property elements (which say
    nothing) left out."""
    with zipfile.ZipFile(path) as package:
        tree = etree.parse(io.BytesIO(package.read("word/document.xml")))
    root = tree.getroot().find(qn("w:body"))
    for tag in ("w:rPr", "w:pPr", "w:tabs"):
        for element in root.iter(qn(tag)):
            if len(element) == 0 and not element.attrib:
                element.getparent().remove(element)
    return etree.tostring(root, method="c14n")


def numbering_format(document, paragraph):
    """The w:numFmt of the paragraph's list level, or None."""
    ppr = paragraph._element.pPr
    numpr = ppr.find(qn("w:numPr")) if ppr is not None else None
    if numpr is None:
        return None
    num_id = numpr.find(qn("w:numId"))
    level = numpr.find(qn("w:ilvl"))
    if num_id is None or num_id.get(qn("w:val")) == "0":
        return None
    ilvl = level.get(qn("w:val")) if level is not None else "0"
    numbering = document.part.numbering_part.element
    for num in numbering.findall(qn("w:num")):
        if num.get(qn("w:numId")) != num_id.get(qn("w:val")):
            continue
        abstract_id = num.find(qn("w:abstractNumId")).get(qn("w:val"))
        for abstract in numbering.findall(qn("w:abstractNum")):
            if abstract.get(qn("w:abstractNumId")) != abstract_id:
                continue
            for lvl in abstract.findall(qn("w:lvl")):
                if lvl.get(qn("w:ilvl")) == ilvl:
                    fmt = lvl.find(qn("w:numFmt"))
                    return fmt.get(qn("w:val")) if fmt is not None else None
    return "missing"


def columns_of_section(document, paragraph):
    """w:cols/@w:num of the section that ends at or after the paragraph."""
    after = False
    for child in document.element.body.iterchildren():
        if child is paragraph._element or any(e is paragraph._element for e in child.iter(qn("w:p"))):
            after = True
        if not after:
            continue
        sect = None
        if child.tag == qn("w:p") and child.pPr is not None:
            sect = child.pPr.find(qn("w:sectPr"))
        elif child.tag == qn("w:sectPr"):
            sect = child
        if sect is not None:
            cols = sect.find(qn("w:cols"))
            return cols.get(qn("w:num")) if cols is not None else None
    return None


def all_paragraphs(document):
    """Every paragraph of the body in order, those in table cells too."""
    return [Paragraph(p, document._body) for p in document.element.body.iter(qn("w:p"))]


def run_look(run):
    return (run.text, run.bold, run.italic, run.underline,
            run.font.size.pt if run.font.size is not None else None, run.font.name)


def paragraph_look(paragraph):
    f = paragraph.paragraph_format
    return (paragraph.text, f.alignment, f.line_spacing, f.space_before, f.space_after,
            f.left_indent, [run_look(r) for r in paragraph.runs])


def selected_indexes(paragraphs, kind, texts):
    if kind == "word":
        for i, p in enumerate(paragraphs):
            if any(r.text == texts[0] for r in p.runs):
                return [i]
        return []
    for i in range(len(paragraphs) - len(texts) + 1):
        if all(paragraphs[i + k].text == texts[k] for k in range(len(texts))):
            return list(range(i, i + len(texts)))
    return []


def check_case(folder, name, source, kind, step, texts):
    where = name
    before = docx.Document(source)
    after = docx.Document(os.path.join(folder, name))
    old_paragraphs, new_paragraphs = all_paragraphs(before), all_paragraphs(after)
    if len(old_paragraphs) != len(new_paragraphs):
        fail(where, "%d paragraphs, the source has %d" % (len(new_paragraphs), len(old_paragraphs)))
        return
    chosen = selected_indexes(new_paragraphs, kind, texts)
    if not chosen:
        fail(where, "the selected text %r is not found" % texts)
        return
    for i in chosen:
        p = new_paragraphs[i]
        f = p.paragraph_format
        runs = [r for r in p.runs if r.text and (kind != "word" or r.text == texts[0])]
        if step == "style":
            if not runs:
                fail(where, "paragraph %d has no changed runs" % i)
            for r in runs:
                look = (r.font.size.pt if r.font.size else None, r.bold, r.italic, bool(r.underline),
                        r.font.color.rgb if r.font.color and r.font.color.type else None,
                        r.font.highlight_color, r.font.name)
                want = (14, True, True, True, RGBColor(0xC0, 0, 0), WD_COLOR_INDEX.YELLOW, "Liberation Serif")
                if look != want:
                    fail(where, "run %r reads %r, wanted %r" % (r.text, look, want))
        elif step in ("bullet", "numbered"):
            fmt = numbering_format(after, p)
            want = "bullet" if step == "bullet" else "decimal"
            if fmt != want:
                fail(where, "paragraph %d's list format is %r, wanted %r" % (i, fmt, want))
        elif step == "indent":
            if numbering_format(after, p) is not None:
                fail(where, "paragraph %d is still in a list" % i)
            old = old_paragraphs[i].paragraph_format.left_indent or 0
            new = f.left_indent or 0
            # Two steps of half an inch (914400 EMU an inch).
            if abs(new - old - 914400) > 635:
                fail(where, "paragraph %d's left indent went from %d to %d EMU" % (i, old, new))
        elif step == "layout":
            got = (f.alignment, f.line_spacing, f.space_before.pt if f.space_before is not None else None,
                   f.space_after.pt if f.space_after is not None else None, columns_of_section(after, p))
            want = (WD_ALIGN_PARAGRAPH.CENTER, 1.5, 6, 12, "2")
            if got != want:
                fail(where, "paragraph %d reads %r, wanted %r" % (i, got, want))
    # The rest as the source has it (the word's own paragraph keeps its text).
    for i, (old, new) in enumerate(zip(old_paragraphs, new_paragraphs)):
        if i in chosen:
            if old.text != new.text:
                fail(where, "selected paragraph %d's text changed" % i)
            continue
        if paragraph_look(old) != paragraph_look(new):
            fail(where, "paragraph %d changed: %r -> %r" % (i, paragraph_look(old), paragraph_look(new)))
            break


def check_undo(folder, change, before, changed, undone):
    b, c, u = (body(os.path.join(folder, name)) for name in (before, changed, undone))
    if b == c:
        fail(change, "the change does not show in the saved body")
    if b != u:
        fail(change, "one undo does not give back the body saved before the change")


mode, folder = sys.argv[1], sys.argv[2]
count = 0
if mode == "cases":
    with open(os.path.join(folder, "cases.tsv"), encoding="utf-8") as table:
        for line in table:
            name, source, kind, step, texts = line.rstrip("\n").split("\t")
            check_case(folder, name, source, kind, step, json.loads(texts))
            count += 1
else:
    with open(os.path.join(folder, "undo.tsv"), encoding="utf-8") as table:
        for line in table:
            check_undo(folder, *line.rstrip("\n").split("\t"))
            count += 1
if count == 0:
    fail(mode, "no cases")
for line in failures:
    print(line)
print("%d cases, %d failures" % (count, len(failures)))
sys.exit(1 if failures else 0)
