"""Our drawn pages against LibreOffice's rendering of the same documents.

Documents: set P, a spread of the generated documents of the pagination
check (docx_pagination_libreoffice.py, no list paragraphs); set D, written
here by the same generator's means (python-docx and lxml): every underline
kind, single and double strikes, highlights, dot, hyphen and underscore
tab leaders, paragraph borders in patterned styles at 0.5 to 6 pt,
shading, table cell borders and shading, and inline JPEG and PNG pictures.

`kelmo convert F out.pdf` and LibreOffice's PDF of F (fresh profile, the
project's FONTCONFIG_FILE) go through `pdftotext -bbox-layout`:
  1. words: per page, the two word lists (reading order, NFKC) are aligned
     with difflib.SequenceMatcher (autojunk off); the share of LibreOffice's
     words matched on the same page. Reading order is poppler's blocks with
     the lines of a block by their top (to 0.1 pt), then by x: poppler
     puts two columns' lines of one height in one block, and takes them in
     one order in LibreOffice's PDF and in the other in ours (whose text
     moves Cairo writes relative to the previous line). "words poppler
     order" is the rate in poppler's own order, the measure before;
  2. positions: over matched words, the shares with |dxMin| and the
     distance of the baselines both within 1.5 pt and within 4 pt. A
     baseline is the box's yMax less the share of the box poppler puts
     under it, Descent / (Ascent + Descent) of the PDF's font descriptors
     (LibreOffice writes 0 for both, which poppler takes as 0.95 and
     0.35 em: its boxes are 1.3 em tall, ours as tall as the face's own
     metrics, so their bottoms and middles differ by up to 0.3 em where the
     baselines agree). "xy ... middles" compares the boxes' middles instead,
     the measure before. "xy 1.5 kept taken out" is the 1.5 pt share once
     each word's offset from KNOWN's differences (kept_offsets: the triple
     borders above it) is taken
     from its baseline distance: a miss left there is not a kept
     difference. Every miss is printed by page and cause, word by word;
  3. pixels: our PNG at 96 dpi against pdftoppm -r 96 -gray of LibreOffice's
     page, ink below grey 128; ink precision (our ink with theirs within
     2 px) and recall (the reverse). A difference PNG (ours red, theirs
     blue) is written for every page below its floor.
At 192 dpi, along ten columns through the underlined words without
descenders, the strokes of the solid underline kinds (count, y below the
glyphs' bottom and thickness within 1 px) and the presence of the others'
strokes agree with LibreOffice's page rasterised by pdftoppm; the wavy
kinds' waves have a period (between the crests of their centre line under
"brown fox") within 20 % of LibreOffice's. At 192 dpi too, through each
bordered paragraph, ten columns across its top and bottom sides and ten
rows across its left and right sides: for the solid styles the number of
strokes, their place from the paragraph's text (baselines of its first and
last lines, its first word's left edge) and their thickness within 1 px of
LibreOffice's; for the patterned styles a stroke on each side where
LibreOffice has one. (LibreOffice draws wavy paragraph borders as straight
lines, so they have no period to compare.)
Checks of our PDF against itself: pdfinfo's page count and sizes equal
dump layout's (0.5 pt); pdffonts lists only embedded faces of the
project's configuration; pdftoppm of our PDF matches our PNG by the ink
rule at 0.99.
Pages of set P that the pagination check's accepted rows name for line
breaks are left out of P's rates.
The rates are printed per set with every failing page; each must stay at
or above its floor (FLOORS), which may only rise.

Usage: docx_pagedraw_libreoffice.py KELMO WORKDIR DIFFDIR
"""

import difflib
import io
import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagination_libreoffice as pagination  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

# The pagination documents drawn (a spread of both of its sets).
PAGINATION_INDEXES = [9, 22, 37, 74, 117]
UNDERLINES = ["single", "words", "double", "thick", "dotted", "dottedHeavy", "dash", "dashedHeavy", "dashLong",
              "dashLongHeavy", "dotDash", "dashDotHeavy", "dotDotDash", "dashDotDotHeavy", "wave", "wavyHeavy",
              "wavyDouble", "none"]
BORDERS = [("single", 4), ("double", 6), ("dotted", 8), ("dashed", 12), ("dashSmallGap", 16), ("dotDash", 24),
           ("dotDotDash", 48), ("thick", 18), ("triple", 6), ("single", 12)]
# Measured when the floors were last raised; they may only rise.
# The goals are 0.99 for words, 0.95 and 0.99 for positions and 0.97 (P) or
# 0.93 (D) for ink. The differences left are KNOWN's and D-borders' dash
# phases. "D strokes 192" compares a patterned underline once per word (its
# strokes fall where each program's own dash pattern puts them), "D border
# strokes 192" a patterned border once per side. "D border strokes 192" and
# "D wave periods 192" are lowered by KNOWN's triple and wave periods.
FLOORS = {
    "P words": 1.0, "P xy 1.5": 1.0, "P xy 4": 1.0, "P precision": 0.99, "P recall": 0.99,
    "P words poppler order": 0.97, "P xy 1.5 middles": 1.0, "P xy 4 middles": 1.0,
    "D words": 0.99, "D xy 1.5": 0.91, "D xy 4": 1.0, "D precision": 0.98, "D recall": 0.99,
    "D words poppler order": 0.99, "D xy 1.5 middles": 0.93, "D xy 4 middles": 1.0,
    "P xy 1.5 kept taken out": 1.0, "D xy 1.5 kept taken out": 1.0,
    "self pdf pixels": 0.99, "D strokes 192": 0.99, "D border strokes 192": 0.81, "D wave periods 192": 0.0,
}
# The 192 dpi cases kept on purpose (border_strokes, wave_periods).
TRIPLE_STROKES = "'triple' is three lines and two gaps of its size, where LibreOffice draws two lines at 0.75 pt"
WAVE_PERIOD = ("our wave's period is 0.63 of the line's descent (1.6 pt at 12 pt), where LibreOffice's is about "
               "5 pt (3 pt for its double wave)")
# Differences kept on purpose, printed with the rates they lower: (document,
# rule, reason). The rates still count their words and cases.
KNOWN = [
    ("D-borders", "xy", "'triple' at 0.75 pt: LibreOffice draws it as two lines (2.25 pt in all), where its "
     "pattern is three lines and two gaps of its size (3.75 pt), so from that paragraph on our words stand "
     "1.5 pt lower per border side"),
    ("D-decorations", "words", "LibreOffice writes tab leaders as dots, underscores and hyphens joined to the "
     "words beside them ('Chapter....page' is one word), where we draw leaders as strokes between two words"),
    ("D-borders", "border", TRIPLE_STROKES + ": each sample of its sides has three strokes to LibreOffice's two"),
    ("D-decorations", "wave", WAVE_PERIOD + ": each wavy kind's period is a third to a half of LibreOffice's"),
]


# The triple border's cause name in KNOWN's reasons, with how far each of
# its sides moves our words down against LibreOffice's, from its thickness
# t: we space 5t where LibreOffice spaces 3t.
BORDER_SIDE_OFFSETS = {"triple": lambda t: 2 * t}


def kept_offsets(stem, words):
    """For each of LibreOffice's words of one page (its reading order), the
    baseline offsets (ours less LibreOffice's, points) KNOWN's differences
    put it at, by cause: {cause: offset}. A bordered paragraph's top side
    moves its own words and those after it, its bottom side those after
    it. Offsets start from 0 on every page."""
    out = []
    before = {}  # cause -> offset of every word from here on
    inside = None  # (cause, offset) of the bordered paragraph being read
    texts = [w[0] for w in words]
    for i, text in enumerate(texts):
        if stem == "D-borders" and texts[i:i + 3] == ["A", "paragraph", "bordered"] and i + 5 < len(texts):
            style = texts[i + 3]
            if style in BORDER_SIDE_OFFSETS:
                try:
                    inside = (style, BORDER_SIDE_OFFSETS[style](float(texts[i + 5])))
                except ValueError:
                    inside = None
        here = dict(before)
        if inside:
            here[inside[0]] = here.get(inside[0], 0) + inside[1]
        out.append({k: v for k, v in here.items() if v})
        if inside and text == "both.":
            before[inside[0]] = before.get(inside[0], 0) + 2 * inside[1]
            inside = None
    return out


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def decoration_documents(work):
    import docx
    from docx.enum.text import WD_TAB_LEADER
    from docx.oxml import OxmlElement
    from docx.oxml.ns import qn
    from docx.shared import Inches, Pt
    from PIL import Image

    def base():
        d = docx.Document()
        normal = d.styles["Normal"]
        normal.font.name = "Liberation Serif"
        normal.font.size = Pt(12)
        rfonts = normal.element.get_or_add_rPr().get_or_add_rFonts()
        for attr in ("w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"):
            rfonts.set(qn(attr), "Liberation Serif")
        fmt = normal.paragraph_format
        fmt.space_before = Pt(0)
        fmt.space_after = Pt(6)
        return d

    def rpr(run, tag, **attrs):
        element = OxmlElement(tag)
        for key, value in attrs.items():
            element.set(qn(key), value)
        run._r.get_or_add_rPr().append(element)

    paths = []
    # Underlines, strikes, highlights and leaders.
    d = base()
    for kind in UNDERLINES:
        p = d.add_paragraph()
        p.add_run("Kind %s: " % kind)
        run = p.add_run("the quick brown fox jumps")
        rpr(run, "w:u", **{"w:val": kind})
    p = d.add_paragraph()
    run = p.add_run("Struck once across these words")
    rpr(run, "w:strike", **{"w:val": "true"})
    p = d.add_paragraph()
    run = p.add_run("Struck twice across these words")
    rpr(run, "w:dstrike", **{"w:val": "true"})
    for colour in ("yellow", "green", "cyan"):
        p = d.add_paragraph()
        p.add_run("Highlighted %s " % colour)
        run = p.add_run("behind these words")
        rpr(run, "w:highlight", **{"w:val": colour})
    for leader in (WD_TAB_LEADER.DOTS, WD_TAB_LEADER.HEAVY, WD_TAB_LEADER.DASHES):
        p = d.add_paragraph()
        p.paragraph_format.tab_stops.add_tab_stop(Inches(5), leader=leader)
        p.add_run("Chapter\tpage")
    path = os.path.join(work, "D-decorations.docx")
    d.save(path)
    paths.append(path)

    # Paragraph borders and shading.
    d = base()
    for style, size in BORDERS:
        p = d.add_paragraph("A paragraph bordered %s at %g points, long enough to take two lines of text across "
                            "the width of the page so that the sides run down both." % (style, size / 8))
        pPr = p._p.get_or_add_pPr()
        borders = OxmlElement("w:pBdr")
        for side in ("top", "left", "bottom", "right"):
            element = OxmlElement("w:" + side)
            element.set(qn("w:val"), style)
            element.set(qn("w:sz"), str(size))
            element.set(qn("w:space"), "1")
            element.set(qn("w:color"), "000000")
            borders.append(element)
        pPr.append(borders)
        d.add_paragraph("Between the bordered paragraphs.")
    p = d.add_paragraph("A shaded paragraph on a light grey ground.")
    shading = OxmlElement("w:shd")
    shading.set(qn("w:val"), "clear")
    shading.set(qn("w:color"), "auto")
    shading.set(qn("w:fill"), "C0C0C0")
    p._p.get_or_add_pPr().append(shading)
    path = os.path.join(work, "D-borders.docx")
    d.save(path)
    paths.append(path)

    # Table cell borders and shading.
    d = base()
    d.add_paragraph("A table follows.")
    table = d.add_table(rows=3, cols=3)
    for r, row in enumerate(table.rows):
        for c, cell in enumerate(row.cells):
            cell.text = "cell %d %d" % (r, c)
            tcPr = cell._tc.get_or_add_tcPr()
            borders = OxmlElement("w:tcBorders")
            for side in ("top", "left", "bottom", "right"):
                element = OxmlElement("w:" + side)
                element.set(qn("w:val"), "single")
                element.set(qn("w:sz"), "8")
                element.set(qn("w:color"), "000000")
                borders.append(element)
            tcPr.append(borders)
            if (r + c) % 2:
                shading = OxmlElement("w:shd")
                shading.set(qn("w:val"), "clear")
                shading.set(qn("w:color"), "auto")
                shading.set(qn("w:fill"), "A0A0A0")
                tcPr.append(shading)
    d.add_paragraph("After the table.")
    path = os.path.join(work, "D-tables.docx")
    d.save(path)
    paths.append(path)

    # Inline pictures.
    d = base()
    for kind in ("PNG", "JPEG"):
        image = Image.new("RGB", (120, 80), (255, 255, 255))
        for x in range(120):
            for y in range(80):
                if (x // 20 + y // 20) % 2:
                    image.putpixel((x, y), (0, 0, 0))
        data = io.BytesIO()
        image.save(data, kind)
        data.seek(0)
        d.add_paragraph("A %s picture follows." % kind)
        shape = d.add_paragraph().add_run().add_picture(data, width=Inches(1.5))
        # The distances from the text as word processors write them: without
        # them LibreOffice reads the left one as 0.125 in and moves the
        # picture 9 pt right, where the attribute left out is 0.
        for side in ("distT", "distB", "distL", "distR"):
            shape._inline.set(side, "0")
    path = os.path.join(work, "D-pictures.docx")
    d.save(path)
    paths.append(path)
    return paths


def bbox_pages(pdf):
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = nfkc("".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), (float(w.get("ymin")) + float(w.get("ymax"))) / 2))
        pages.append(words)
    return pages


def descent_share(pdf):
    """The share of a word box's height below its baseline, as poppler
    sizes the boxes of this PDF: each face's Descent over Ascent + Descent
    from its font descriptor, where a 0 (LibreOffice writes 0 for both)
    stands for poppler's own 0.95 and 0.35 em. None when the faces of the
    PDF disagree by more than 0.01 (a word's face is not told)."""
    text = subprocess.run(["qpdf", "--qdf", "--object-streams=disable", pdf, "-"],
                          capture_output=True).stdout.decode("latin-1")
    shares = []
    for body in text.split("endobj"):
        if not re.search(r"/Type\s*/FontDescriptor", body):
            continue
        ascent, descent = 0.95, 0.35
        a = re.search(r"/Ascent\s+(-?[\d.]+)", body)
        d = re.search(r"/Descent\s+(-?[\d.]+)", body)
        if a and 0 < abs(float(a.group(1))) / 1000 < 3:
            ascent = abs(float(a.group(1))) / 1000
        if d and 0 < abs(float(d.group(1))) / 1000 < 3:
            descent = abs(float(d.group(1))) / 1000
        shares.append(descent / (ascent + descent))
    if not shares or max(shares) - min(shares) > 0.01:
        return None
    return sum(shares) / len(shares)


def position_pages(pdf):
    """Per page, each word as (text, xMin, middle of its box, baseline), in
    reading order: poppler's blocks in its order, the lines of a block by
    their top rounded to 0.1 pt, then by xMin (poppler's own order of two
    columns' lines at one height differs between the two PDFs). The
    baseline is yMax less the share of the box below it (descent_share),
    the middle where that share is not told."""
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    share = descent_share(pdf)
    pages = []
    for page in root.iter("page"):
        words = []
        for block in page.iter("block"):
            lines = sorted(block.iter("line"), key=lambda l: (round(float(l.get("ymin")), 1), float(l.get("xmin"))))
            for line in lines:
                for w in line.iter("word"):
                    text = nfkc("".join(w.itertext())).strip()
                    if text:
                        y0, y1 = float(w.get("ymin")), float(w.get("ymax"))
                        base = y1 - (y1 - y0) * share if share is not None else (y0 + y1) / 2
                        words.append((text, float(w.get("xmin")), (y0 + y1) / 2, base))
        pages.append(words)
    return pages, share


def page_sizes(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf], capture_output=True, text=True).stdout
    return [(float(a), float(b)) for a, b in re.findall(r"Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+)", info)]


def ink(path, threshold=128):
    import numpy
    from PIL import Image
    return numpy.asarray(Image.open(path).convert("L")) < threshold


def near(a, b):
    """Share of a's ink with b's ink within 2 px (Chebyshev)."""
    import numpy
    if not a.any():
        return 1.0
    h, w = b.shape
    grown = numpy.zeros((h + 4, w + 4), dtype=bool)
    for dy in range(5):
        for dx in range(5):
            grown[dy:dy + h, dx:dx + w] |= b
    grown = grown[2:2 + h, 2:2 + w]
    hh, ww = min(a.shape[0], h), min(a.shape[1], w)
    return float((a[:hh, :ww] & grown[:hh, :ww]).sum()) / float(a.sum())


def difference(ours, theirs, out):
    import numpy
    from PIL import Image
    h, w = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
    image = numpy.full((h, w, 3), 255, dtype=numpy.uint8)
    image[theirs[:h, :w]] = (0, 0, 255)
    image[ours[:h, :w]] = (255, 0, 0)
    Image.fromarray(image).save(out)


# Underline kinds drawn as solid strokes, and how many strokes each has.
SOLID_STROKES = {"single": 1, "words": 1, "double": 2, "thick": 1}


def strokes_below(image, x, y0, y1):
    """The ink runs of column x between rows y0 and y1: (centre, rows)."""
    runs, start = [], None
    for y in range(max(0, y0), min(image.shape[0], y1) + 1):
        on = y < min(image.shape[0], y1) and image[y, x]
        if on and start is None:
            start = y
        if not on and start is not None:
            runs.append(((start + y - 1) / 2.0, y - start))
            start = None
    return runs


def decoration_strokes(kelmo, path, theirs_pdf, work):
    """At 192 dpi, ten columns through "brown" and "fox" (no descenders) of
    each underline kind's line: for the solid kinds the number of strokes,
    their y below the word and their thickness within 1 px of
    LibreOffice's; for the others a stroke in some column; and the wavy kinds'
    periods (wave_periods). Returns ({rate: (agreeing, compared)},
    failures)."""
    ours_png = os.path.join(work, "decorations-192.png")
    if run([kelmo, "convert", path, ours_png, "--dpi", "192"]).returncode != 0:
        return {"D strokes 192": (0, 1), "D wave periods 192": (0, 1)}, ["decorations: no 192 dpi PNG"]
    # As PGM: a PNG's pixels, without compressing the page only to read it.
    run(["pdftoppm", "-r", "192", "-gray", "-f", "1", "-l", "1", theirs_pdf, os.path.join(work, "lo-192")])
    theirs_png = [f for f in os.listdir(work) if f.startswith("lo-192")]
    # Thin antialiased strokes are light grey: any mark counts.
    ours_img, theirs_img = ink(ours_png, 224), ink(os.path.join(work, sorted(theirs_png)[0]), 224)
    ours_pdf = os.path.join(work, "D-decorations.pdf")
    scale = 192 / 72.0
    good = count = 0
    failures = []

    def boxes(words, wanted):
        found, kind = [], None
        for i, w in enumerate(words):
            if w[0] == "Kind" and i + 1 < len(words):
                kind = words[i + 1][0].rstrip(":")
            elif w[0] in wanted and kind:
                found.append((kind, w))
        return found

    def baseline(img, x0, x1, y0, y1):
        # The bottom row of the glyphs' block: the first run of inked rows
        # across the word (its letters have no descenders).
        rows = img[y0:y1, x0:x1].any(axis=1)
        y = 0
        while y < len(rows) and not rows[y]:
            y += 1
        while y < len(rows) and rows[y]:
            y += 1
        return y0 + y - 1

    ours_words, theirs_words = page_words(ours_pdf, 1), page_words(theirs_pdf, 1)
    mine, theirs = boxes(ours_words, ("brown", "fox")), boxes(theirs_words, ("brown", "fox"))
    for (kind, a), (kind2, b) in zip(mine, theirs):
        if kind != kind2 or kind == "none":
            continue
        # A patterned kind's strokes fall where its own dash pattern puts
        # them: one comparison per word, ours present where LibreOffice's is.
        ours_any = their_any = False
        for k in range(10):
            columns = []
            for img, (_, x0, x1, y0, y1) in ((ours_img, a), (theirs_img, b)):
                base = baseline(img, int(x0 * scale), int(x1 * scale), int(y0 * scale), int((y1 + 6) * scale))
                x = int((x0 + (x1 - x0) * (k + 0.5) / 10) * scale)
                runs = strokes_below(img, x, base + 2, base + int(7 * scale))
                columns.append([(c - base, t) for c, t in runs])
            ours_runs, their_runs = columns
            if kind not in SOLID_STROKES:
                ours_any, their_any = ours_any or bool(ours_runs), their_any or bool(their_runs)
                continue
            count += 1
            ok = len(ours_runs) == len(their_runs) == SOLID_STROKES[kind] and all(
                abs(p[0] - q[0]) <= 1 and abs(p[1] - q[1]) <= 1 for p, q in zip(ours_runs, their_runs))
            good += ok
            if not ok and len(failures) < 20:
                failures.append("decorations %s column %d: ours %s, LibreOffice %s" % (kind, k, ours_runs, their_runs))
        if kind not in SOLID_STROKES:
            count += 1
            good += ours_any or not their_any
            if their_any and not ours_any and len(failures) < 20:
                failures.append("decorations %s: no stroke under %s, LibreOffice has one" % (kind, a[0]))
    waves = wave_periods(ours_img, theirs_img, ours_words, theirs_words, scale)
    return {"D strokes 192": (good, count), "D wave periods 192": waves[:2]}, failures + waves[2]


# Border styles drawn as solid lines, and how many lines LibreOffice draws.
SOLID_BORDERS = {"single": 1, "double": 2, "thick": 1, "triple": 2}
# Border styles whose sides are compared by what the style is kept as:
# style -> the reason, printed with each of its cases.
KNOWN_BORDER_STROKES = {"triple": TRIPLE_STROKES}


def page_words(pdf, page):
    """One page's words as (text, xMin, xMax, yMin, yMax), poppler's order."""
    html = subprocess.run(["pdftotext", "-bbox-layout", "-f", str(page), "-l", str(page), pdf, "-"],
                          capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    return [(nfkc("".join(w.itertext())).strip(), float(w.get("xmin")), float(w.get("xmax")),
             float(w.get("ymin")), float(w.get("ymax"))) for w in root.iter("word")]


def ink_bottom(img, x0, x1, y0, y1):
    """The bottom row of the first run of inked rows of img[y0:y1, x0:x1]
    (a word without descenders: its baseline), or None."""
    rows = img[max(0, y0):y1, max(0, x0):x1].any(axis=1)
    y = 0
    while y < len(rows) and not rows[y]:
        y += 1
    if y == len(rows):
        return None
    while y < len(rows) and rows[y]:
        y += 1
    return max(0, y0) + y - 1


def runs_across(line):
    """The ink runs of a 1-d array of booleans: (centre, length)."""
    runs, start = [], None
    for i in range(len(line) + 1):
        on = i < len(line) and line[i]
        if on and start is None:
            start = i
        if not on and start is not None:
            runs.append(((start + i - 1) / 2.0, i - start))
            start = None
    return runs


def bordered_paragraphs(words):
    """The bordered paragraphs of one page: (style, first word's box, last
    word's box, right end of its text, size named), each from "A paragraph
    bordered" to its "both."."""
    out = []
    texts = [w[0] for w in words]
    for i in range(len(texts) - 5):
        if texts[i:i + 3] != ["A", "paragraph", "bordered"]:
            continue
        end = i
        while end < len(texts) and texts[end] != "both.":
            end += 1
        if end < len(texts):
            out.append((texts[i + 3], words[i], words[end], max(w[2] for w in words[i:end + 1]), texts[i + 5]))
    return out


def border_sides(img, paragraph, scale, strip=0):
    """At 192 dpi (scale px per point), the strokes of one bordered
    paragraph's sides: {side: [runs of each of ten samples]}, a run being
    (centre, thickness) in px, centres from the text: the top side's from
    the first line's baseline, the bottom side's from the last one's, the
    left and right sides' from the first word's left edge. Each sample is
    a column (a row for the left and right sides) with strip more on either
    hand, their ink joined. None when the text's baselines are not found."""
    _, first, last, right, _ = paragraph
    px = lambda v: int(round(v * scale))  # noqa: E731
    # Below the box's top by 2 pt: above the glyphs, under the top side.
    top = ink_bottom(img, px(first[1]), px(first[2]), px(first[3] + 2), px(first[4]))
    bottom = ink_bottom(img, px(last[1]), px(last[2]), px(last[3] + 2), px(last[4]))
    if top is None or bottom is None:
        return None
    left = px(first[1])

    def down(x, y0, y1, origin):
        y0 = max(0, y0)
        band = img[y0:y1, max(0, x - strip):x + strip + 1].any(axis=1)
        return [(y0 + c - origin, t) for c, t in runs_across(band)]

    def across(y, x0, x1):
        x0 = max(0, x0)
        band = img[max(0, y - strip):y + strip + 1, x0:x1].any(axis=0)
        return [(x0 + c - left, t) for c, t in runs_across(band)]

    sides = {"top": [], "bottom": [], "left": [], "right": []}
    # The bottom side is sampled right of the last line's text, clear of
    # its descenders.
    x0 = last[2] + 3 if right - last[2] > 30 else first[1]
    # The sides across the lines, from the cap height of the first to the
    # baseline of the last.
    a, b = top - px(7), bottom
    for k in range(10):
        # The top side stands between the previous paragraph's descenders
        # and this one's ascenders (9 to 21 pt above the baseline at 12
        # pt), the bottom one above the next paragraph's ascenders.
        sides["top"].append(down(px(first[1] + (right - first[1]) * (k + 0.5) / 10), top - px(21), top - px(9.2),
                                 top))
        sides["bottom"].append(down(px(x0 + (right - x0) * (k + 0.5) / 10), bottom + 2, bottom + px(12), bottom))
        y = int(a + (b - a) * (k + 0.5) / 10)
        sides["left"].append(across(y, left - px(12), left - px(0.6)))
        # Right of the text up to the page's edge: a line may end well
        # short of the right side.
        sides["right"].append(across(y, px(right + 0.6), img.shape[1]))
    return sides


def border_strokes(ours_pages, theirs_pages, scale):
    """The bordered paragraphs' sides, ours against LibreOffice's: for the
    solid styles each sample's strokes (count, centre and thickness within
    1 px); for the patterned ones a stroke in one of the side's samples
    where LibreOffice has one, each sample 5 px wide (the dashes fall where
    each program's own pattern puts them). ours_pages and theirs_pages are
    [(image, words)] per page. Returns (agreeing, compared, failures)."""
    good = count = 0
    failures = []

    def paragraphs(pages):
        return [(img, p) for img, words in pages for p in bordered_paragraphs(words)]

    # Paired by style and size: a paragraph split over two pages is left
    # out of LibreOffice's list, and one split only in ours is a miss.
    mine = {(p[0], p[4]): (img, p) for img, p in paragraphs(ours_pages)}
    for their_img, b in paragraphs(theirs_pages):
        style = b[0]
        label = "border %s at %s pt" % (style, b[4])
        solid = style in SOLID_BORDERS
        if (style, b[4]) not in mine:
            count += 1
            failures.append("%s: not whole on one of our pages" % label)
            continue
        our_img, a = mine[(style, b[4])]
        ours = border_sides(our_img, a, scale, 0 if solid else 2)
        their = border_sides(their_img, b, scale, 0 if solid else 2)
        if ours is None or their is None:
            count += 1
            failures.append("%s: the text's baselines not found (%s)" % (label, "ours" if ours is None else
                                                                          "LibreOffice's"))
            continue
        known = KNOWN_BORDER_STROKES.get(style)
        for side in ("top", "bottom", "left", "right"):
            if not solid:
                # Compared where LibreOffice draws the side.
                if any(their[side]):
                    count += 1
                    good += any(ours[side])
                    if not any(ours[side]):
                        failures.append("%s %s: no stroke, LibreOffice has one" % (label, side))
                continue
            differing = []
            for k, (p, q) in enumerate(zip(ours[side], their[side])):
                count += 1
                ok = len(p) == len(q) == SOLID_BORDERS[style] and all(
                    abs(m[0] - n[0]) <= 1 and abs(m[1] - n[1]) <= 1 for m, n in zip(p, q))
                good += ok
                if not ok:
                    differing.append("sample %d: ours %s, LibreOffice %s" % (k, p, q))
            if differing:
                failures.append("%s%s %s, %d of 10 samples differ (px from the text: centre, thickness), %s%s" % (
                    "known: " if known else "", label, side, len(differing), differing[0],
                    " (%s)" % known if known else ""))
    return good, count, failures


WAVY_UNDERLINES = ("wave", "wavyHeavy", "wavyDouble")


def wave_period(img, x0, x1, y0, y1):
    """The period in px of the wave drawn in img[y0:y1, x0:x1]: the mean
    distance between successive crests of its centre line (the middle of
    each column's ink: a double wave's two strokes rise together). A crest
    is the highest point between two crossings of the line's mean upwards
    and back, taken only once the line has gone a quarter of its swing
    past the mean, so a pixel's step is no crest; distances off their
    median by half of it (a crest missed) are left out. None with fewer
    than two crests (a straight line)."""
    line = []
    for x in range(x0, x1):
        rows = [y for y, on in enumerate(img[y0:y1, x]) if on]
        line.append(sum(rows) / float(len(rows)) if rows else None)
    known = [v for v in line if v is not None]
    if len(known) < len(line) / 2:
        return None
    mean = sum(known) / len(known)
    swing = max(known) - min(known)
    if swing < 1:
        return None
    crests, best, above = [], None, False
    # Rows grow downwards: a crest is where the centre line is highest.
    for x, v in enumerate(line):
        if v is None:
            continue
        if not above and v < mean - swing / 4:
            above, best = True, (v, x)
        elif above and v < best[0]:
            best = (v, x)
        elif above and v > mean + swing / 4:
            crests.append(best[1])
            above = False
    if len(crests) < 2:
        return None
    gaps = [b - a for a, b in zip(crests, crests[1:])]
    median = sorted(gaps)[len(gaps) // 2]
    kept = [g for g in gaps if 0.5 * median <= g <= 1.5 * median]
    return sum(kept) / float(len(kept))


# Wavy kinds whose periods differ on purpose: kind -> reason, printed with
# each of its cases.
KNOWN_WAVE_PERIODS = {kind: WAVE_PERIOD for kind in WAVY_UNDERLINES}


def wave_periods(ours_img, theirs_img, ours_words, theirs_words, scale):
    """At 192 dpi, the period of each wavy underline kind's wave under
    "brown fox" (no descenders), ours within 20 % of LibreOffice's. A
    kind without a wave of ours fails the check whatever the rate.
    Returns (agreeing, compared, failures)."""
    good = count = 0
    failures = []

    def spans(words):
        found, kind = {}, None
        for i, w in enumerate(words):
            if w[0] == "Kind" and i + 1 < len(words):
                kind = words[i + 1][0].rstrip(":")
            elif w[0] == "brown" and i + 1 < len(words) and words[i + 1][0] == "fox" and kind:
                found[kind] = (w, words[i + 1])
        return found

    def period(img, span):
        (_, x0, _, y0, y1), (_, _, x1, _, _) = span
        px = lambda v: int(round(v * scale))  # noqa: E731
        base = ink_bottom(img, px(x0), px(x1), px(y0 + 2), px(y1))
        if base is None:
            return None
        return wave_period(img, px(x0), px(x1), base + 2, base + px(7))

    mine, theirs = spans(ours_words), spans(theirs_words)
    for kind in WAVY_UNDERLINES:
        if kind not in theirs:
            continue
        count += 1
        p = period(ours_img, mine[kind]) if kind in mine else None
        q = period(theirs_img, theirs[kind])
        if q is None:
            failures.append("wavy underline %s: no wave found in LibreOffice's page" % kind)
            continue
        if p is None:
            failures.append("wavy underline %s: no wave in ours (LibreOffice's period %.1f px)" % (kind, q))
            continue
        ok = abs(p - q) <= 0.2 * q
        good += ok
        if not ok:
            known = KNOWN_WAVE_PERIODS.get(kind)
            failures.append("%swavy underline %s: period ours %.1f px, LibreOffice %.1f px%s" % (
                "known: " if known else "", kind, p, q,
                " (%s)" % known if known else ""))
    return good, count, failures


def border_check(kelmo, path, pages, theirs_pdf, work):
    """The bordered paragraphs' strokes (border_strokes) on our pages drawn
    at 192 dpi and LibreOffice's rasterised at 192 dpi. Returns (agreeing,
    compared, failures)."""
    prefix = os.path.join(work, "borders-192")
    # One job draws every page ("%d" in OUT).
    results = kelmo_check.batch(kelmo, [["convert", path, prefix + "-%d.png", "--dpi", "192"]])
    if results[0].returncode != 0 or not all(os.path.exists("%s-%d.png" % (prefix, n)) for n in range(1, pages + 1)):
        return 0, 1, ["borders: no 192 dpi PNG"]
    run(["pdftoppm", "-r", "192", "-gray", theirs_pdf, prefix + "-lo"])
    theirs_pngs = sorted(f for f in os.listdir(work) if f.startswith("borders-192-lo"))
    ours_pdf = os.path.join(work, "D-borders.pdf")
    ours = [(ink("%s-%d.png" % (prefix, n), 224), page_words(ours_pdf, n)) for n in range(1, pages + 1)]
    theirs = [(ink(os.path.join(work, f), 224), page_words(theirs_pdf, n + 1)) for n, f in enumerate(theirs_pngs)]
    return border_strokes(ours, theirs, 192 / 72.0)


def run(cmd):
    return subprocess.run(cmd, capture_output=True)


def main():
    kelmo, work, diffs = sys.argv[1:4]
    os.makedirs(diffs, exist_ok=True)
    sets = {"P": [], "D": []}
    for index in PAGINATION_INDEXES:
        path = os.path.join(work, "P-%03d.docx" % index)
        pagination.generate(path, index)
        sets["P"].append(path)
    sets["D"] = decoration_documents(work)
    paths = sets["P"] + sets["D"]
    theirs_pdf = libreoffice.convert(paths, "pdf", os.path.join(work, "lo"), timeout=600)
    totals = {}
    failures = []
    # Pages whose line breaks the pagination check accepts as differing
    # (its ACCEPTED rows for rule 3) are left out of set P's rates: their
    # words stand elsewhere by design.
    accepted = {("P-%03d" % int(doc[1:]), page): reason for doc, rule, pages, reason in pagination.ACCEPTED
                if rule == 3 and int(doc[1:]) in PAGINATION_INDEXES for page in pages}

    per_file = {}
    # Rule 2's misses (over 1.5 pt) by page and cause: the kept differences
    # whose offsets explain them, or none.
    misses = {}

    def add(key, good, count, stem=None):
        g, c = totals.get(key, (0, 0))
        totals[key] = (g + good, c + count)
        if stem:
            rule = key.split(" ", 1)[1]
            g, c = per_file.setdefault(stem, {}).get(rule, (0, 0))
            per_file[stem][rule] = (g + good, c + count)

    def stem_of(path):
        return os.path.splitext(os.path.basename(path))[0]

    # One kelmo process for the PDFs, layouts and page images; each file's
    # pages drawn by one job ("%d" in OUT), each page laid out once.
    first = kelmo_check.batch(kelmo, [job for path in paths for job in (
        ["convert", path, os.path.join(work, stem_of(path) + ".pdf")], ["dump", path, "layout"],
        ["convert", path, os.path.join(work, stem_of(path)) + "-%d.png"])])
    made, dumps = dict(zip(paths, first[0::3])), dict(zip(paths, first[1::3]))
    images = {}
    for path, every in zip(paths, first[2::3]):
        count = re.search(r"^pages (\d+)", dumps[path].stdout.decode(errors="replace"), re.M)
        for number in range(1, int(count.group(1)) + 1 if count else 1):
            images[(path, number)] = every.returncode == 0 and os.path.exists(
                "%s-%d.png" % (os.path.join(work, stem_of(path)), number))

    for name, files in sets.items():
        for path in files:
            stem = stem_of(path)
            ours_pdf = os.path.join(work, stem + ".pdf")
            if made[path].returncode != 0:
                failures.append("%s: kelmo convert failed: %s" % (stem, made[path].stderr.decode(errors="replace")))
                continue
            dump = dumps[path].stdout.decode(errors="replace")
            want = [tuple(float(v) for v in m) for m in re.findall(r"^  paper ([\d.]+) ([\d.]+)$", dump, re.M)]
            got = page_sizes(ours_pdf)
            if len(want) != len(got) or any(abs(a - c) > 0.5 or abs(b - e) > 0.5 for (a, b), (c, e) in zip(want, got)):
                failures.append("%s: PDF pages %s, layout %s" % (stem, got, want))
            fonts = run(["pdffonts", ours_pdf]).stdout.decode().splitlines()[2:]
            for line in fonts:
                face = line.split()[0].split("+")[-1]
                if " yes " not in line or not re.match(r"(Liberation|Carlito|Caladea|DejaVu|OpenSymbol)", face):
                    failures.append("%s: font %s" % (stem, line.strip()))
            theirs = theirs_pdf.get(path)
            if not theirs:
                failures.append("%s: LibreOffice wrote no PDF" % stem)
                continue
            (our_pages, our_share), (their_pages, their_share) = position_pages(ours_pdf), position_pages(theirs)
            old_ours, old_theirs = bbox_pages(ours_pdf), bbox_pages(theirs)
            if our_share is None or their_share is None:
                failures.append("%s: a face's descent share is not told, baselines are box middles" % stem)
            for number, their_words in enumerate(their_pages):
                if name == "P" and (stem, number + 1) in accepted:
                    print("%s page %d: accepted: %s" % (stem, number + 1, accepted[(stem, number + 1)]))
                    continue
                our_words = our_pages[number] if number < len(our_pages) else []
                matcher = difflib.SequenceMatcher(None, [w[0] for w in their_words], [w[0] for w in our_words],
                                                  autojunk=False)
                matched = []
                for block in matcher.get_matching_blocks():
                    for k in range(block.size):
                        matched.append((their_words[block.a + k], our_words[block.b + k]))
                add(name + " words", len(matched), len(their_words), stem)
                # The measure before the lines of one height were ordered by x.
                old = difflib.SequenceMatcher(None, [w[0] for w in old_theirs[number]],
                                              [w[0] for w in old_ours[number]] if number < len(old_ours) else [],
                                              autojunk=False)
                add(name + " words poppler order", sum(b.size for b in old.get_matching_blocks()),
                    len(old_theirs[number]), stem)
                if len(matched) < 0.99 * len(their_words):
                    failures.append("%s page %d: %d of %d words matched" % (stem, number + 1, len(matched),
                                                                             len(their_words)))
                kept = kept_offsets(stem, their_words)
                index = {id(w): k for k, w in enumerate(their_words)}
                for their, ours in matched:
                    (_, tx, ty, tb), (_, ox, oy, ob) = their, ours
                    d = max(abs(tx - ox), abs(tb - ob))
                    add(name + " xy 1.5", d <= 1.5, 1, stem)
                    add(name + " xy 4", d <= 4, 1, stem)
                    # The same with the kept differences' offsets taken out:
                    # a miss left over is one of ours.
                    causes = kept[index[id(their)]]
                    rest = max(abs(tx - ox), abs(ob - tb - sum(causes.values())))
                    add(name + " xy 1.5 kept taken out", rest <= 1.5, 1, stem)
                    if d > 1.5:
                        reason = "+".join(sorted(causes)) if causes and rest <= 1.5 else "not a kept difference"
                        misses.setdefault((stem, number + 1, reason), []).append(their[0])
                    # The measure before baselines: the boxes' middles.
                    d = max(abs(tx - ox), abs(ty - oy))
                    add(name + " xy 1.5 middles", d <= 1.5, 1, stem)
                    add(name + " xy 4 middles", d <= 4, 1, stem)
            # Pixels, page by page at 96 dpi.
            pages = min(len(our_pages), len(their_pages))
            prefix = os.path.join(work, stem)
            run(["pdftoppm", "-r", "96", "-gray", "-png", theirs, prefix + "-lo"])
            run(["pdftoppm", "-r", "96", "-gray", "-png", ours_pdf, prefix + "-self"])
            for number in range(1, pages + 1):
                if name == "P" and (stem, number) in accepted:
                    continue
                ours_png = "%s-%d.png" % (prefix, number)
                if not images.get((path, number)):
                    failures.append("%s page %d: no PNG" % (stem, number))
                    continue
                digits = len(str(len(their_pages)))
                theirs_png = "%s-lo-%0*d.png" % (prefix, digits, number)
                self_png = "%s-self-%0*d.png" % (prefix, len(str(len(our_pages))), number)
                a, b = ink(ours_png), ink(theirs_png)
                precision, recall = near(a, b), near(b, a)
                add(name + " precision", precision, 1, stem)
                add(name + " recall", recall, 1, stem)
                floor = 0.97 if name == "P" else 0.93
                if precision < floor or recall < floor:
                    out = os.path.join(diffs, "%s-page%d-diff.png" % (stem, number))
                    difference(a, b, out)
                    failures.append("%s page %d: ink precision %.3f recall %.3f (%s)" % (stem, number, precision,
                                                                                       recall, out))
                if os.path.exists(self_png):
                    c = ink(self_png)
                    add("self pdf pixels", min(near(a, c), near(c, a)), 1)
    decorations = [p for p in sets["D"] if p.endswith("D-decorations.docx")]
    if decorations and theirs_pdf.get(decorations[0]):
        rates, lines = decoration_strokes(kelmo, decorations[0], theirs_pdf[decorations[0]], work)
        for key, (good, count) in sorted(rates.items()):
            add(key, good, count, "D-decorations")
        failures.extend(lines)
    borders = [p for p in sets["D"] if p.endswith("D-borders.docx")]
    if borders and theirs_pdf.get(borders[0]) and made[borders[0]].returncode == 0:
        pages = len(page_sizes(os.path.join(work, "D-borders.pdf")))
        good, count, lines = border_check(kelmo, borders[0], pages, theirs_pdf[borders[0]], work)
        add("D border strokes 192", good, count, "D-borders")
        failures.extend(lines)
    ok = True
    for key in sorted(totals):
        good, count = totals[key]
        rate = good / count if count else 1.0
        floor = FLOORS.get(key, 0)
        print("%-16s %.4f over %d (floor %.2f)" % (key, rate, count, floor))
        if rate + 1e-9 < floor:
            ok = False
    for stem in sorted(per_file):
        print("  %-14s " % stem + " ".join("%s %.3f" % (rule, g / c if c else 1.0)
                                           for rule, (g, c) in sorted(per_file[stem].items())))
    for stem, rule, reason in KNOWN:
        rates = per_file.get(stem, {})
        shown = " ".join("%s %.3f" % (key, g / c if c else 1.0) for key, (g, c) in sorted(rates.items())
                         if key.startswith(rule) and key.split()[0] == rule and "middles" not in key
                         and "poppler order" not in key)
        print("  known %s (%s): %s" % (stem, shown, reason))
    print("rule 2 misses (over 1.5 pt) by page and cause, word by word:")
    for (stem, page, reason), words in sorted(misses.items()):
        print("  %s page %d, %s: %d words: %s" % (stem, page, reason, len(words), " ".join(words)))
    for line in failures:
        print("  " + line)
    hard = [f for f in failures if "kelmo convert failed" in f or "PDF pages" in f or "font " in f
            or "no PNG" in f or "no wave in ours" in f]
    if hard:
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
