"""Compares our PDF and page images of one document with LibreOffice's PDF
by the page drawing rules (docx_pagedraw_libreoffice.py), and says why
each of LibreOffice's words that we do not match, or do not place within
1.5 pt, differs: its cause in pagedraw_causes.py (list label, floating
object, font, line break, page break, other), from both PDFs' word boxes
and fonts and, where given, our layout dump.
"""

import functools
import os
import subprocess
import unicodedata
import zipfile

import docx_pagedraw_libreoffice as pagedraw
import pagedraw_causes as causes

from lxml import etree

CLASSES = causes.CLASSES
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
LABEL = causes.LABEL


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def bbox_layout(pdf):
    """What pdftotext -bbox-layout prints of PDF. A check that reads both
    the words and the lines of a file runs it once: the last few answers
    are kept, for the file as it is (its size and modification time)."""
    info = os.stat(pdf)
    return _bbox_layout(os.path.abspath(pdf), info.st_size, info.st_mtime_ns)


@functools.lru_cache(maxsize=4)
def _bbox_layout(pdf, size, mtime):
    return subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, timeout=300).stdout


def words_by_page(pdf, fonts=False):
    """Per page, the words pdftotext -bbox-layout gives (causes.Word: text,
    xMin, middle of the box, line number on the page, xMax, yMin, yMax),
    with fonts the font pdftohtml -xml gives their text pieces."""
    html = bbox_layout(pdf)
    if not html.strip():
        return []
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words, line_number = [], 0
        for line in page.iter("line"):
            for w in line.iter("word"):
                text = nfkc("".join(w.itertext())).strip()
                if text:
                    top, bottom = float(w.get("ymin")), float(w.get("ymax"))
                    words.append(causes.Word(text, float(w.get("xmin")), (top + bottom) / 2, line_number,
                                             float(w.get("xmax")), top, bottom))
            line_number += 1
        pages.append(words)
    if fonts:
        pieces = font_pieces(pdf)
        pages = [causes.with_fonts(words, pieces[n] if n < len(pieces) else []) for n, words in enumerate(pages)]
    return pages


def font_pieces(pdf):
    """Per page, pdftohtml's text pieces with their fonts (causes.font_pieces)."""
    xml = subprocess.run(["pdftohtml", "-xml", "-zoom", "1", "-i", "-q", "-stdout", pdf], capture_output=True,
                         timeout=300).stdout
    if not xml.strip():
        return []
    try:
        root = etree.fromstring(xml, etree.XMLParser(resolve_entities=False, recover=True, no_network=True))
    except etree.XMLSyntaxError:
        return []
    return causes.font_pieces(root) if root is not None else []


def page_images(pdf):
    """The pages (from 1) that hold a picture, by pdfimages -list."""
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True, timeout=300).stdout
    pages = set()
    for line in listing.splitlines()[2:]:
        fields = line.split()
        if fields and fields[0].isdigit():
            pages.add(int(fields[0]))
    return pages


class DocumentFacts:
    """What the classes need from the DOCX: whether it has numbering, the
    words of its floating drawings and text boxes, and of those the words
    no other text of the document holds."""

    def __init__(self, path):
        self.numbered = False
        self.floating = set()
        self.floating_only = set()
        try:
            package = zipfile.ZipFile(path)
            names = [n for n in package.namelist() if n.startswith("word/") and n.endswith(".xml")]
        except (zipfile.BadZipFile, OSError):
            return
        elsewhere = set()
        for name in names:
            try:
                root = etree.fromstring(package.read(name), etree.XMLParser(resolve_entities=False, huge_tree=False))
            except (etree.XMLSyntaxError, KeyError, ValueError, zipfile.BadZipFile, OSError):
                continue
            if root.find(f".//{{{W}}}numPr") is not None:
                self.numbered = True
            held = set()
            for holder in list(root.iter(f"{{{WP}}}anchor")) + list(root.iter(f"{{{W}}}pict")):
                texts = list(holder.iter(f"{{{W}}}t"))
                held.update(texts)
                self.floating.update(nfkc(" ".join(t.text or "" for t in texts)).split())
            elsewhere.update(nfkc(" ".join(t.text or "" for t in root.iter(f"{{{W}}}t") if t not in held)).split())
        self.floating_only = self.floating - elsewhere


def classify_unmatched(word, their_page, our_words_unmatched, our_neighbours, facts):
    text, _, _, line = word
    first_on_line = next(w for w in their_page if w[3] == line) is word
    if facts.numbered and first_on_line and LABEL.match(text):
        return "list label"
    if text in facts.floating:
        return "floating object"
    if text in our_neighbours:
        return "page break"
    if any(ch >= "\ue000" and ch <= "\uf8ff" for ch in text):
        return "font"
    for other in our_words_unmatched:
        if len(other) > 1 and len(text) > 1 and (other in text or text in other):
            return "font"
    return "other"


def compare(stem, ours_pdf, theirs_pdf, our_pngs, facts, work, diffs, pixel_pages=None, layout=None):
    """Rules 1-3 over one document. our_pngs maps a page (from 1) to our PNG
    of it at 96 dpi; layout is our `kelmo dump FILE layout` of it, if any.
    Returns (rates, classes, failures): rates maps a rule to (good, count),
    classes a cause to the number of LibreOffice's words in it. "our words"
    is the share of our words matched, the reverse of rule 1."""
    rates = {k: [0, 0] for k in ("words", "our words", "xy 1.5", "xy 4", "precision", "recall")}
    classes = dict.fromkeys(CLASSES, 0)
    examples = {c: [] for c in CLASSES}
    failures = []

    def note(kind, word, page):
        classes[kind] += 1
        if len(examples[kind]) < 6:
            examples[kind].append("%s (p%d)" % (word, page))
    ours_pages, their_pages = words_by_page(ours_pdf, fonts=True), words_by_page(theirs_pdf, fonts=True)
    laid = causes.layout_pages(layout) if layout else []
    elsewhere = None
    for number in range(max(len(their_pages), len(ours_pages))):
        their_words = their_pages[number] if number < len(their_pages) else []
        our_words = ours_pages[number] if number < len(ours_pages) else []
        pairs = causes.matches(their_words, our_words)
        rates["words"][0] += len(pairs)
        rates["words"][1] += len(their_words)
        # Our words matched: a word drawn that LibreOffice does not draw
        # (a tracked change on the wrong side) lowers this one only.
        rates["our words"][0] += len(pairs)
        rates["our words"][1] += len(our_words)
        if len(pairs) < 0.99 * len(their_words):
            failures.append("%s page %d: %d of %d words matched" % (stem, number + 1, len(pairs), len(their_words)))
        if len(pairs) < 0.99 * len(our_words):
            taken = {j for _, j in pairs}
            unmatched_ours = [w.text for j, w in enumerate(our_words) if j not in taken]
            failures.append("%s page %d: %d of our %d words matched, ours alone: %s" % (
                stem, number + 1, len(pairs), len(our_words), " ".join(unmatched_ours[:12])))
        for i, j in pairs:
            t, o = their_words[i], our_words[j]
            d = max(abs(t.x - o.x), abs(t.y - o.y))
            rates["xy 1.5"][0] += d <= 1.5
            rates["xy 4"][0] += d <= 4
            rates["xy 1.5"][1] += 1
            rates["xy 4"][1] += 1
        if len(pairs) < len(their_words) and elsewhere is None:
            elsewhere = causes.pages_elsewhere(their_pages, ours_pages)
        moved = {i for i in range(len(their_words)) if (elsewhere or {}).get((number, i), number) != number}
        ours_of = dict(pairs)
        for i, kind in causes.classify_page(their_words, our_words, pairs, moved,
                                            laid[number] if number < len(laid) else None, facts.numbered,
                                            facts.floating_only):
            t = their_words[i]
            if i in ours_of:
                o = our_words[ours_of[i]]
                note(kind, "%s dx %.1f dy %.1f" % (t.text, o.x - t.x, o.y - t.y), number + 1)
            else:
                note(kind, t.text, number + 1)
    if len(ours_pages) != len(their_pages):
        failures.append("%s: %d pages, LibreOffice %d" % (stem, len(ours_pages), len(their_pages)))
    # Pixels, page by page at 96 dpi, as PGM: a PNG's pixels without
    # compressing each page only to read it back at once.
    prefix = os.path.join(work, stem)
    subprocess.run(["pdftoppm", "-r", "96", "-gray", theirs_pdf, prefix + "-lo"], capture_output=True,
                   timeout=600)
    pictured = page_images(ours_pdf) | page_images(theirs_pdf)
    digits = len(str(len(their_pages)))
    for number in range(1, min(len(ours_pages), len(their_pages)) + 1):
        if pixel_pages is not None and number > pixel_pages:
            break
        ours_png = our_pngs.get(number)
        theirs_png = "%s-lo-%0*d.pgm" % (prefix, digits, number)
        if not ours_png or not os.path.exists(ours_png):
            failures.append("%s page %d: no PNG" % (stem, number))
            continue
        a, b = pagedraw.ink(ours_png), pagedraw.ink(theirs_png)
        precision, recall = pagedraw.near(a, b), pagedraw.near(b, a)
        rates["precision"][0] += precision
        rates["recall"][0] += recall
        rates["precision"][1] += 1
        rates["recall"][1] += 1
        goal = 0.93 if number in pictured else 0.97
        if precision < goal or recall < goal:
            out = os.path.join(diffs, "%s-page%d-diff.png" % (stem, number))
            pagedraw.difference(a, b, out)
            failures.append("%s page %d: ink precision %.3f recall %.3f (%s)" % (stem, number, precision, recall,
                                                                               out))
    for kind in CLASSES:
        if examples[kind]:
            failures.append("%s %s: %d, e.g. %s" % (stem, kind, classes[kind], ", ".join(examples[kind])))
    return {k: tuple(v) for k, v in rates.items()}, classes, failures


def rate(pair):
    good, count = pair
    return good / count if count else 1.0


def table(rows):
    """Prints one line per document: its rates and its classes."""
    print("%-44s %6s %6s %6s %6s %6s  %s" % ("file", "words", "xy1.5", "xy4", "prec", "recall",
                                             " ".join(c.replace(" ", "-") for c in CLASSES)))
    for name, rates, classes in rows:
        print("%-44s %6.3f %6.3f %6.3f %6.3f %6.3f  %s" % (
            name[-44:], rate(rates["words"]), rate(rates["xy 1.5"]), rate(rates["xy 4"]), rate(rates["precision"]),
            rate(rates["recall"]), " ".join("%*d" % (len(c), classes[c]) for c in CLASSES)))
