"""Line breaks against LibreOffice, run by textlayout_lines_libreoffice.sh.

The paragraphs: the first 200 distinct python-docx paragraph texts of the
corpus's DOCX files with 40 to 2000 characters (tabs and line breaks as
spaces), written to BUILD_DIR/textlayout/paragraphs.txt. For each face
(Liberation Serif, Liberation Sans, Carlito, Caladea) and size (9, 10, 11,
12, 14, 18, 24 pt) a DOCX holds them, each starting a new page, left
aligned, single spaced, no indents or spacing, widow control and
hyphenation off, kerning on, on pages 432 pt wide between the margins and
tall enough for the longest. One soffice makes their PDFs; pdftotext
-bbox-layout gives each page's lines, a line's text its words joined by one
space after NFKC, the lines top to bottom. Ours: kelmo_text_probe
frame-lines, the same text and font in a frame 432 pt wide, a line's text
split on white space and joined by one space after NFKC. Line k of
paragraph i agrees when the texts are equal but for their spaces (pdftotext
also splits words where a glyph of another face starts); the rate is over
LibreOffice's lines and is printed beside the rate of texts equal word
for word (pdftotext's word splits kept), which fails the check below 98 %
over all sets, and prints the rate per face and every paragraph that
differs with both line lists.

Beside it, a measure: the first 60 paragraphs in Liberation Serif 11 pt
beside a floating 100 x 60 pt rectangle (square wrap on both sides, no wrap
distance) at the left, middle and right of the text area; the first word of
every line fragment in LibreOffice's PDF against ours for the same hole
(LibreOffice's smallest fragment and wrap rules are its own).

Usage: textlayout_lines_libreoffice.py PROBE CORPUS_DIR WORK_DIR BUILD_DIR
"""

import html
import os
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kelmo_check as k  # noqa: E402
import libreoffice  # noqa: E402

import docx  # noqa: E402
from docx.enum.text import WD_ALIGN_PARAGRAPH  # noqa: E402
from docx.oxml.ns import qn  # noqa: E402
from docx.oxml import OxmlElement  # noqa: E402
from docx.shared import Pt  # noqa: E402

FACES = ["Liberation Serif", "Liberation Sans", "Carlito", "Caladea"]
SIZES = [9, 10, 11, 12, 14, 18, 24]
WIDTH = 432
GOAL = 0.98
SHOWN = 1000
# The hole measure: a floating 100 x 60 pt rectangle, square wrap on both
# sides, no wrap distance, at the left, middle and right of the text area.
HOLE_FACE, HOLE_SIZE, HOLE_PARAGRAPHS = "Liberation Serif", 11, 60
HOLE_W, HOLE_H = 100, 60
HOLES = {"left": 0, "middle": (WIDTH - HOLE_W) / 2, "right": WIDTH - HOLE_W}
EMU = 12700
ANCHOR = """<w:r xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:drawing>
<wp:anchor xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" distT="0" distB="0"
 distL="0" distR="0" simplePos="0" relativeHeight="1" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">
<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="margin"><wp:posOffset>{x}</wp:posOffset></wp:positionH>
<wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset></wp:positionV>
<wp:extent cx="{cx}" cy="{cy}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapSquare wrapText="bothSides"/>
<wp:docPr id="{id}" name="Hole {id}"/><wp:cNvGraphicFramePr/>
<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">
<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">
<wps:wsp xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:cNvSpPr/>
<wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>
<a:noFill/><a:ln><a:noFill/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>"""


def corpus_paragraphs(corpus, count=200):
    found, seen = [], set()
    for _, full in k.files(corpus, "docx"):
        try:
            texts = [p.text for p in docx.Document(full).paragraphs]
        except Exception:
            continue
        for text in texts:
            text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)
            if 40 <= len(text) <= 2000 and text not in seen:
                seen.add(text)
                found.append(text)
        if len(found) >= count:
            break
    return found[:count]


def set_fonts(rpr, face, size):
    fonts = rpr.find(qn("w:rFonts"))
    if fonts is None:
        fonts = OxmlElement("w:rFonts")
        rpr.insert(0, fonts)
    for side in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
        fonts.set(qn(side), face)
    for tag, value in (("w:kern", "2"), ("w:sz", str(size * 2)), ("w:szCs", str(size * 2))):
        element = rpr.find(qn(tag))
        if element is None:
            element = OxmlElement(tag)
            rpr.append(element)
        element.set(qn("w:val"), value)


def write_docx(path, paragraphs, face, size, hole=None):
    document = docx.Document()
    section = document.sections[0]
    section.page_width = Pt(WIDTH + 180)
    section.left_margin = section.right_margin = Pt(90)
    section.top_margin = section.bottom_margin = Pt(36)
    section.page_height = Pt(1584)
    normal = document.styles["Normal"]
    set_fonts(normal.element.get_or_add_rPr(), face, size)
    for text in paragraphs:
        paragraph = document.add_paragraph()
        f = paragraph.paragraph_format
        f.page_break_before = True
        f.alignment = WD_ALIGN_PARAGRAPH.LEFT
        f.space_before = f.space_after = Pt(0)
        f.line_spacing = 1.0
        f.left_indent = f.right_indent = f.first_line_indent = Pt(0)
        f.widow_control = False
        ppr = paragraph._p.get_or_add_pPr()
        ppr.append(OxmlElement("w:suppressAutoHyphens"))
        if hole is not None:
            from lxml import etree
            paragraph._p.append(etree.fromstring(ANCHOR.format(
                x=int(hole * EMU), cx=HOLE_W * EMU, cy=HOLE_H * EMU, id=len(document.paragraphs))))
        run = paragraph.add_run(text)
        set_fonts(run._r.get_or_add_rPr(), face, size)
    settings = document.settings.element
    hyphenation = OxmlElement("w:autoHyphenation")
    hyphenation.set(qn("w:val"), "false")
    settings.append(hyphenation)
    document.save(path)


def normal(text):
    return " ".join(unicodedata.normalize("NFKC", text).split())


def unspaced(text):
    """The text without its spaces: pdftotext also ends a word where a
    glyph of another face (a subscript, a symbol) starts, which is no line
    break."""
    return "".join(text.split())


def pdf_pages(pdf):
    out = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, check=True).stdout
    root = ET.fromstring(out)
    pages = []
    for page in root.iter():
        if not page.tag.endswith("}page"):
            continue
        lines = []
        for line in page.iter():
            if line.tag.endswith("}line"):
                words = [w.text or "" for w in line if w.tag.endswith("}word")]
                lines.append((float(line.get("yMin")), float(line.get("xMin")), normal(" ".join(words))))
        # Top to bottom: pdftotext's blocks may put a last line first.
        pages.append([text for _, _, text in sorted(lines)])
    return pages


def pdf_fragments(pdf):
    """Each page's line fragments, top to bottom and left to right: words
    on one baseline split where a gap wider than a third of the hole
    opens."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True, text=True).stdout
    pages = []
    for page in out.split("<page ")[1:]:
        words = [(round(float(d), 1), float(a), float(c), w) for a, b, c, d, w in re.findall(
            r'<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>', page)]
        words.sort()
        fragments = []
        for i, (y, x0, x1, w) in enumerate(words):
            if i and words[i - 1][0] == y and x0 - words[i - 1][2] < HOLE_W / 3:
                fragments[-1].append(w)
            else:
                fragments.append([w])
        pages.append([normal(html.unescape(f[0])) for f in fragments])
    return pages


def hole_measure(probe, paragraphs, files, pdfs):
    text = "".join(p + "\n" for p in paragraphs)
    for where, x in HOLES.items():
        theirs = pdf_fragments(pdfs[os.path.abspath(files[where])])
        ours = k.run(probe, "frame-hole", HOLE_FACE, HOLE_SIZE, WIDTH, x, HOLE_W, HOLE_H, stdin=text, text=True,
                     env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.split("\n")[:len(paragraphs)]
        same = total = 0
        shown = 0
        for i, (fragments, mine) in enumerate(zip(theirs, ours)):
            firsts = [normal(line.split()[0]) if line.split() else "" for line in mine.split("\t")]
            total += len(fragments)
            same += sum(1 for a, b in zip(fragments, firsts) if a == b)
            if fragments != firsts and shown < 3:
                shown += 1
                print("hole %s paragraph %d first words\n  LibreOffice: %r\n  ours:        %r"
                      % (where, i, fragments, firsts))
        print("hole at the %s: %d of %d fragments start with the same word (%.1f %%; a measure, not a goal)"
              % (where, same, total, 100.0 * same / max(total, 1)))


def main(argv):
    probe, corpus, work, build = argv[1:5]
    paragraphs = corpus_paragraphs(corpus)
    if not paragraphs:
        k.skip("no DOCX paragraphs in the corpus")
    listing = os.path.join(build, "textlayout")
    os.makedirs(listing, exist_ok=True)
    with open(os.path.join(listing, "paragraphs.txt"), "w", encoding="utf-8") as f:
        f.write("".join(p + "\n" for p in paragraphs))
    files = {}
    for face in FACES:
        for size in SIZES:
            path = os.path.join(work, "%s-%d.docx" % (face.replace(" ", ""), size))
            write_docx(path, paragraphs, face, size)
            files[(face, size)] = path
    hole_files = {}
    for where, x in HOLES.items():
        path = os.path.join(work, "hole-%s.docx" % where)
        write_docx(path, paragraphs[:HOLE_PARAGRAPHS], HOLE_FACE, HOLE_SIZE, hole=x)
        hole_files[where] = path
    pdfs = libreoffice.convert(list(files.values()) + list(hole_files.values()), "pdf", os.path.join(work, "pdf"),
                               timeout=900)
    text = "".join(p + "\n" for p in paragraphs)
    total = agreed = strict = 0
    per_face = {}
    differing = []
    for (face, size), path in files.items():
        theirs = pdf_pages(pdfs[os.path.abspath(path)])
        ours = k.run(probe, "frame-lines", face, size, WIDTH, stdin=text, text=True,
                     env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.split("\n")[:len(paragraphs)]
        if len(theirs) != len(paragraphs) or len(ours) != len(paragraphs):
            k.fail("%s %d pt: %d pages from LibreOffice and %d laid paragraphs for %d paragraphs"
                   % (face, size, len(theirs), len(ours), len(paragraphs)))
        face_total = face_agreed = 0
        for i, (paragraph, lines) in enumerate(zip(paragraphs, theirs)):
            mine = [normal(line) for line in ours[i].split("\t")]
            strict += sum(1 for a, b in zip(lines, mine) if a == b)
            same = sum(1 for a, b in zip(lines, mine) if unspaced(a) == unspaced(b))
            face_total += len(lines)
            face_agreed += same
            if [unspaced(a) for a in lines] != [unspaced(b) for b in mine]:
                differing.append((face, size, i, lines, mine))
        total += face_total
        agreed += face_agreed
        seen = per_face.setdefault(face, [0, 0])
        seen[0] += face_agreed
        seen[1] += face_total
        print("%s %d pt: %d of %d lines agree" % (face, size, face_agreed, face_total))
    for face, (a, t) in per_face.items():
        print("%s: %.2f %% of %d lines agree" % (face, 100.0 * a / max(t, 1), t))
    for n, (face, size, i, lines, mine) in enumerate(differing):
        if n < SHOWN:
            print("differs: %s %d pt paragraph %d\n  LibreOffice: %r\n  ours:        %r" % (face, size, i, lines, mine))
        else:
            print("differs: %s %d pt paragraph %d" % (face, size, i))
    hole_measure(probe, paragraphs[:HOLE_PARAGRAPHS], hole_files, pdfs)
    rate = agreed / max(total, 1)
    word_rate = strict / max(total, 1)
    print("%d of %d lines agree but for their spaces: %.2f %%" % (agreed, total, 100 * rate))
    print("%d of %d lines agree word for word, with pdftotext's word splits: %.2f %% (goal %.0f %%)"
          % (strict, total, 100 * word_rate, 100 * GOAL))
    if word_rate < GOAL:
        k.fail("word-for-word line agreement %.2f %% is below %.0f %%" % (100 * word_rate, 100 * GOAL))
    k.compared(total, "LibreOffice lines")


if __name__ == "__main__":
    main(sys.argv)
