"""paragraph_pdf_libreoffice.py KELMO WORK SOURCE: see paragraph_pdf_libreoffice.sh."""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import docx  # noqa: E402
import numpy  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
# Pane points of the pad's 320 x 480 popover in the word-processing form:
# the Style page's italic segment and size stepper's arrows; the Layout
# segment, its centre segment, the three steppers' arrows and the "2"
# columns segment.
ITALIC, SIZE_UP, SIZE_DOWN = (160, 74), (280, 133), (280, 153)
LAYOUT, CENTRE, COLUMNS_2 = (260, 22), (122, 96), (122, 418)
SPACING_UP, ABOVE_DOWN, BELOW_UP = (280, 156), (280, 256), (280, 316)
# Ink is looked for at this resolution (dots an inch).
DPI = 144
# The paragraph changed: the source's second.
PARAGRAPH = 1
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def taps(point, times=1):
    return "tap-pane %d %d\nwait 0.3\n" % point * times


def last(said, prefix):
    values = [line[len(prefix):] for line in said if line.startswith(prefix)]
    return values[-1] if values else None


source = os.path.join(WORK, "sections.docx")
shutil.copyfile(CORPUS, source)
out = os.path.join(WORK, "centred.docx")
# The second paragraph selected (its three lines from its start), then
# italic and a step up and down to 14 pt (the stepper starts at the
# heading's size), and on the Layout page centred, line spacing
# and the space above and below stepped from the values the page shows
# (the heading's: 1.15, 24 pt, 0 pt) to 1.5, 6 pt and 12 pt, two columns.
steps = ("caret 12\nkey Shift+Down\nkey Shift+Down\nkey Shift+End\nwait 1\n" + taps(ITALIC) + taps(SIZE_UP)
         + taps(SIZE_DOWN) + taps(LAYOUT) + taps(CENTRE) + taps(SPACING_UP, 7) + taps(ABOVE_DOWN, 18)
         + taps(BELOW_UP, 12) + taps(COLUMNS_2) + "key Control+s\nwait 1\n")
run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "paragraph"], input=steps, capture_output=True,
                     text=True, timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
said = [line[len("paragraph: "):] for line in run.stdout.splitlines() if line.startswith("paragraph: ")]
if run.returncode != 0 or not os.path.exists(out):
    fail("kelmo view ended %d (%s)" % (run.returncode, run.stderr[-300:]))
    sys.exit(1)
wanted = {"size ": "14", "line spacing ": "1.5", "space above ": "6", "space below ": "12", "columns ": "2"}
if "italic" not in said or "align centre" not in said or any(last(said, k) != v for k, v in wanted.items()):
    fail("the bench said %r" % said)
    sys.exit(1)

# What the saved file says of the paragraph and its section, read by
# python-docx: the centring box of each line.
saved = docx.Document(out)
paragraph = saved.paragraphs[PARAGRAPH]
words = paragraph.text.split()
fmt = paragraph.paragraph_format
if fmt.alignment != docx.enum.text.WD_ALIGN_PARAGRAPH.CENTER or fmt.line_spacing != 1.5:
    fail("python-docx reads alignment %r, line spacing %r" % (fmt.alignment, fmt.line_spacing))
section = saved.sections[0]
columns = section._sectPr.find(W + "cols")
count = int(columns.get(W + "num", "1")) if columns is not None else 1
space = int(columns.get(W + "space", "720")) / 20 if columns is not None else 36
if count != 2:
    fail("the section has %d columns" % count)
    sys.exit(1)
left_margin = section.left_margin.pt
page_height = section.page_height.pt
column_width = (section.page_width.pt - left_margin - section.right_margin.pt - space) / 2
indent = fmt.left_indent.pt if fmt.left_indent is not None else 0
right_indent = fmt.right_indent.pt if fmt.right_indent is not None else 0
first_line = fmt.first_line_indent.pt if fmt.first_line_indent is not None else 0
box_left = left_margin + indent
box_right = left_margin + column_width - right_indent

# Ours and LibreOffice's PDF of the saved file.
ours = os.path.join(WORK, "ours.pdf")
convert = subprocess.run([KELMO, "convert", out, ours], capture_output=True, text=True, timeout=300,
                         env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
if convert.returncode != 0 or not os.path.exists(ours):
    fail("kelmo convert ended %d (%s)" % (convert.returncode, convert.stderr[-300:]))
    sys.exit(1)
theirs = libreoffice.convert([out], "pdf", os.path.join(WORK, "lo")).get(out)
if not theirs or not os.path.exists(theirs):
    fail("LibreOffice wrote no PDF")
    sys.exit(1)


def layout_lines(pdf):
    """The first column of page 1 as pdftotext -layout reads it, a list of
    word lists."""
    text = subprocess.run(["pdftotext", "-layout", "-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W",
                           str(int(left_margin + column_width + space / 2)), "-H", str(int(page_height)), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout
    return [line.split() for line in text.splitlines() if line.split()]


def paragraph_lines(lines):
    """The lines holding the paragraph's words, in order: each a list of
    words; None when the words are not found in order."""
    for start, line in enumerate(lines):
        if not line or line[0] != words[0]:
            continue
        found, at = [], 0
        for candidate in lines[start:]:
            if words[at:at + len(candidate)] != candidate:
                break
            found.append(candidate)
            at += len(candidate)
            if at == len(words):
                return found
    return None


def word_boxes(pdf):
    """Each word of page 1 with its box in points, in reading order."""
    html = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], capture_output=True,
                          check=True).stdout
    root = etree.fromstring(html, etree.HTMLParser())
    return [(w.text or "", float(w.get("xmin")), float(w.get("ymin")), float(w.get("xmax")), float(w.get("ymax")))
            for w in root.iter("word")]


def ink_centres(pdf, lines):
    """The ink's horizontal centre of each of the paragraph's lines, in
    points, from pdftoppm's raster of the first column."""
    stem = os.path.join(WORK, os.path.basename(pdf) + "-page")
    subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", str(DPI), "-gray", pdf, stem], check=True)
    raster = [f for f in os.listdir(WORK) if f.startswith(os.path.basename(stem)) and f.endswith(".pgm")]
    ink = numpy.asarray(Image.open(os.path.join(WORK, raster[0])).convert("L")) < 160
    boxes = word_boxes(pdf)
    scale = DPI / 72.0
    centres, at = [], 0
    # The words' boxes, found in reading order from the paragraph's first
    # word inside the first column.
    start = next(i for i, b in enumerate(boxes) if b[0] == words[0] and b[1] < left_margin + column_width)
    for line in lines:
        band = boxes[start + at:start + at + len(line)]
        at += len(line)
        top = min(b[2] for b in band)
        bottom = max(b[4] for b in band)
        rows = ink[int(top * scale) + 1:int(bottom * scale), int((left_margin - 2) * scale):int(
            (left_margin + column_width + 2) * scale)]
        columns_inked = numpy.nonzero(rows.any(axis=0))[0]
        if not len(columns_inked):
            centres.append(None)
            continue
        left = columns_inked[0] / scale + left_margin - 2
        right = (columns_inked[-1] + 1) / scale + left_margin - 2
        centres.append((left + right) / 2)
    return centres


read = {}
for who, pdf in (("ours", ours), ("LibreOffice", theirs)):
    lines = paragraph_lines(layout_lines(pdf))
    if lines is None:
        fail("%s: pdftotext -layout does not hold the paragraph's words in order in the first column" % who)
        continue
    read[who] = lines
    for number, centre in enumerate(ink_centres(pdf, lines)):
        wanted_centre = (box_left + (first_line if number == 0 else 0) + box_right) / 2
        if centre is None or abs(centre - wanted_centre) > 2:
            fail("%s: line %d's ink is centred at %s pt, the paragraph's box at %.1f pt" % (
                who, number + 1, "%.1f" % centre if centre is not None else "none", wanted_centre))
if len(read) == 2:
    ours_lines, their_lines = read["ours"], read["LibreOffice"]
    if len(ours_lines) < 2:
        fail("the paragraph takes %d line in our PDF" % len(ours_lines))
    if [len(line) for line in ours_lines] != [len(line) for line in their_lines]:
        fail("line breaks differ:\n  ours: %s\n  LibreOffice: %s" % (
            " | ".join(" ".join(line) for line in ours_lines), " | ".join(" ".join(line) for line in their_lines)))
if failures:
    sys.exit(1)
print("paragraph PDF: %d lines broken alike by us and LibreOffice, each line's ink centred within 2 pt in both"
      % len(read["ours"]))
