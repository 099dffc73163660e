"""Compares our PDF and page images of one document with LibreOffice's PDF
by the page drawing rules (docx_pagedraw_libreoffice.py), and says why
each of LibreOffice's words that we do not match, or do not place within
1.5 pt, differs:
  list label       an unmatched word that opens its line and reads as a
                   list label (a bullet, "1.", "a)", "iv.", "2.3") in a
                   document with numbering;
  floating object  an unmatched word of the text in a floating drawing or
                   text box (wp:anchor, w:pict) of any part;
  page break       an unmatched word we draw on the page before or after;
  font             an unmatched word that one of our unmatched words on the
                   page holds or is held by (glyphs mapped or split
                   differently), or that holds a symbol-font character; a
                   matched word on the same line off in x;
  line break       a matched word whose line holds words that stand on
                   another line in the other PDF;
  other            anything else (a matched word off in y on a line broken
                   alike: spacing above or between the lines).
"""

import difflib
import os
import re
import subprocess
import unicodedata
import zipfile

import docx_pagedraw_libreoffice as pagedraw

from lxml import etree

CLASSES = ("list label", "floating object", "font", "line break", "page break", "other")
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
LABEL = re.compile(r"^(?:[\u2022\u2023\u25aa\u25ab\u25a0\u25a1\u25cf\u25cb\u25e6\u2013\u2014\u2212\u00b7\u2043"
                   r"\u27a2\u2714\u2713\u2192\u21d2\u00a7o*\-]|[\ue000-\uf8ff]"
                   r"|\(?(?:[0-9]{1,3}|[a-zA-Z]|[ivxlcdmIVXLCDM]{1,6})[.)]"
                   r"|[0-9]{1,3}(?:\.[0-9]{1,3})+\.?)$")


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def words_by_page(pdf):
    """Per page, LibreOffice's and our words as pdftotext -bbox-layout gives
    them: (text, xMin, middle of the box, line number on the page)."""
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, timeout=300).stdout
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
                    words.append((text, float(w.get("xmin")), (float(w.get("ymin")) + float(w.get("ymax"))) / 2,
                                  line_number))
            line_number += 1
        pages.append(words)
    return pages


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
    """What the classes need from the DOCX: whether it has numbering, and
    the words of its floating drawings and text boxes."""

    def __init__(self, path):
        self.numbered = False
        self.floating = set()
        try:
            package = zipfile.ZipFile(path)
            names = [n for n in package.namelist() if n.startswith("word/") and n.endswith(".xml")]
        except (zipfile.BadZipFile, OSError):
            return
        for name in names:
            try:
                root = etree.fromstring(package.read(name), etree.XMLParser(resolve_entities=False, huge_tree=False))
            except (etree.XMLSyntaxError, KeyError, ValueError):
                continue
            if root.find(f".//{{{W}}}numPr") is not None:
                self.numbered = True
            for holder in list(root.iter(f"{{{WP}}}anchor")) + list(root.iter(f"{{{W}}}pict")):
                text = " ".join(t.text or "" for t in holder.iter(f"{{{W}}}t"))
                self.floating.update(nfkc(text).split())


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


def compare(stem, ours_pdf, theirs_pdf, our_pngs, facts, work, diffs, pixel_pages=None):
    """Rules 1-3 over one document. our_pngs maps a page (from 1) to our PNG
    of it at 96 dpi. Returns (rates, classes, failures): rates maps a rule to
    (good, count), classes a class to the number of LibreOffice's words in
    it. "our words" is the share of our words matched, the reverse of rule 1."""
    rates = {k: [0, 0] for k in ("words", "our words", "xy 1.5", "xy 4", "precision", "recall")}
    classes = dict.fromkeys(CLASSES, 0)
    examples = {c: [] for c in CLASSES}
    failures = []

    def note(kind, word, page):
        classes[kind] += 1
        if len(examples[kind]) < 6:
            examples[kind].append("%s (p%d)" % (word, page))
    ours_pages, their_pages = words_by_page(ours_pdf), words_by_page(theirs_pdf)
    for number in range(max(len(their_pages), len(ours_pages))):
        their_words = their_pages[number] if number < len(their_pages) else []
        our_words = ours_pages[number] if number < len(ours_pages) else []
        matcher = difflib.SequenceMatcher(None, [w[0] for w in their_words], [w[0] for w in our_words],
                                          autojunk=False)
        matched, their_matched, our_matched = [], set(), set()
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                matched.append((their_words[block.a + k], our_words[block.b + k]))
                their_matched.add(block.a + k)
                our_matched.add(block.b + k)
        rates["words"][0] += len(matched)
        rates["words"][1] += len(their_words)
        # Our words matched: a word drawn that LibreOffice does not draw
        # (a tracked change on the wrong side) lowers this one only.
        rates["our words"][0] += len(matched)
        rates["our words"][1] += len(our_words)
        if len(matched) < 0.99 * len(their_words):
            failures.append("%s page %d: %d of %d words matched" % (stem, number + 1, len(matched),
                                                                     len(their_words)))
        unmatched_ours = [w[0] for j, w in enumerate(our_words) if j not in our_matched]
        if len(matched) < 0.99 * len(our_words):
            failures.append("%s page %d: %d of our %d words matched, ours alone: %s" % (
                stem, number + 1, len(matched), len(our_words), " ".join(unmatched_ours[:12])))
        neighbours = set()
        for other in (number - 1, number + 1):
            if 0 <= other < len(ours_pages):
                neighbours.update(w[0] for w in ours_pages[other])
        for i, w in enumerate(their_words):
            if i not in their_matched:
                note(classify_unmatched(w, their_words, unmatched_ours, neighbours, facts), w[0], number + 1)
        # Lines broken alike: every LibreOffice line's matched words stand on
        # one of our lines, and that line holds no word of another of theirs.
        their_to_ours, ours_to_theirs = {}, {}
        for t, o in matched:
            their_to_ours.setdefault(t[3], set()).add(o[3])
            ours_to_theirs.setdefault(o[3], set()).add(t[3])
        for t, o in matched:
            d = max(abs(t[1] - o[1]), abs(t[2] - o[2]))
            rates["xy 1.5"][0] += d <= 1.5
            rates["xy 4"][0] += d <= 4
            rates["xy 1.5"][1] += 1
            rates["xy 4"][1] += 1
            if d <= 1.5:
                continue
            if len(their_to_ours[t[3]]) > 1 or len(ours_to_theirs[o[3]]) > 1:
                kind = "line break"
            elif abs(t[2] - o[2]) <= 1.5:
                kind = "font"
            else:
                kind = "other"
            note(kind, "%s dx %.1f dy %.1f" % (t[0], o[1] - t[1], o[2] - t[2]), number + 1)
    if len(ours_pages) != len(their_pages):
        failures.append("%s: %d pages, LibreOffice %d" % (stem, len(ours_pages), len(their_pages)))
    # Pixels, page by page at 96 dpi.
    prefix = os.path.join(work, stem)
    subprocess.run(["pdftoppm", "-r", "96", "-gray", "-png", theirs_pdf, prefix + "-lo"], capture_output=True,
                   timeout=600)
    pictured = page_images(ours_pdf) | page_images(theirs_pdf)
    digits = len(str(len(their_pages)))
    for number in range(1, min(len(ours_pages), len(their_pages)) + 1):
        if pixel_pages is not None and number > pixel_pages:
            break
        ours_png = our_pngs.get(number)
        theirs_png = "%s-lo-%0*d.png" % (prefix, digits, number)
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
