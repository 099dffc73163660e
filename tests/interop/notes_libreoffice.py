"""Footnotes and endnotes on our pages against LibreOffice's.

Documents: every corpus DOCX with footnote or endnote references, and DOCX
written here (python-docx, with footnote and endnote parts added through
lxml): footnotes spread over three pages, several on one page, endnotes
after the text, and both kinds in one file.

`kelmo convert F out.pdf` and LibreOffice's PDF of F (fresh profile, the
project's FONTCONFIG_FILE) go through `pdftotext -bbox-layout`:
  1. note texts: the words of each note (lxml on word/footnotes.xml and
     word/endnotes.xml, NFKC) are looked for page by page; a note agrees
     when the page holding the most of its words (at least 80 % of them) is
     the same in both PDFs;
  2. reference marks: each reference (the word of the body text that
     the mark follows, then the mark: its number, or its roman numeral for
     an endnote) is looked for on the same page of both PDFs: the shares
     with the mark's right edge and middle both within 1.5 pt and within
     4 pt (where the text's lines break alike), and the share whose width
     from the word's start to the mark's end agrees within 1.5 pt (the mark
     drawn right after its word at its size, wherever the line breaks).
Notes on different pages because the layouts differ are counted apart and
listed: a footnote that is on its own reference's page in both PDFs (the
reference's line went to another page), and endnotes that LibreOffice
starts on a page of their own. A mark more than 1.5 pt off LibreOffice's
place must sit on its word as LibreOffice's does (its offset from the
word's start and middle within 1.5 pt): the word is then off with the text
around it, and the cause is listed with it: the page broke elsewhere (our
footnote room is reserved in tries of 0.25 in plus a tenth of the printable
height, LibreOffice's line by line), the page's text starts elsewhere, the
lines above are laid out otherwise (KNOWN_LAYOUT names what, by file), or
the line breaks elsewhere. A mark off its word is a failure. Every rate is
printed; each must reach its floor.

Usage: notes_libreoffice.py KELMO WORKDIR
"""

import difflib
import glob
import os
import re
import shutil
import subprocess
import sys
import unicodedata
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
# Rates measured when the floor was last raised; they may only rise.
FLOORS = {"note texts": 1.0, "marks after their words": 1.0, "marks after their words 4 pt": 1.0,
          "marks within 1.5 pt": 0.5, "marks within 4 pt": 0.52, "marks off their place, on their words": 1.0}
# What puts the body text of these corpus files elsewhere than LibreOffice
# does, above their marks (the body's layout, not the notes').
KNOWN_LAYOUT = {
    "Bug54849": "LibreOffice sets the table's row taller and drops the line break of the plain-text control "
                "above (one line where the file has two)",
    "table_footnotes": "LibreOffice starts the page's table lower and sets its cell text at the margin, without "
                       "the cell's left margin",
    "form_footnotes": "LibreOffice starts the page's table lower and sets its cell text at the margin, without "
                      "the cell's left margin",
}
NUMERALS = [(1000, "m"), (900, "cm"), (500, "d"), (400, "cd"), (100, "c"), (90, "xc"), (50, "l"), (40, "xl"),
            (10, "x"), (9, "ix"), (5, "v"), (4, "iv"), (1, "i")]


def roman(n):
    out = ""
    for value, letters in NUMERALS:
        while n >= value:
            out += letters
            n -= value
    return out


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def words_of(element):
    return nfkc("".join(t.text or "" for t in element.iter(W + "t"))).split()


def notes_of(path):
    """(kind, id, words) of every note, and per reference in document order
    (kind, id, label, the body word ending with the label)."""
    notes, refs = {}, []
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        for kind in ("footnote", "endnote"):
            part = "word/%ss.xml" % kind
            if part in names:
                for note in etree.fromstring(z.read(part)).iter(W + kind):
                    if note.get(W + "type") in ("separator", "continuationSeparator", "continuationNotice"):
                        continue
                    notes[(kind, note.get(W + "id"))] = words_of(note)
        body = etree.fromstring(z.read("word/document.xml"))
    counters = {"footnote": 0, "endnote": 0}
    for paragraph in body.iter(W + "p"):
        before = ""
        for element in paragraph.iter(W + "t", W + "footnoteReference", W + "endnoteReference"):
            if element.tag == W + "t":
                before += element.text or ""
                continue
            kind = "footnote" if element.tag == W + "footnoteReference" else "endnote"
            counters[kind] += 1
            label = str(counters[kind]) if kind == "footnote" else roman(counters[kind])
            last = nfkc(before).split()
            previous = last[-1] if last and not before.endswith(" ") else ""
            refs.append((kind, element.get(W + "id"), label, previous))
    return notes, refs


def bbox_pages(pdf):
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = nfkc("".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), (float(w.get("ymin")) + float(w.get("ymax"))) / 2,
                              float(w.get("xmax")), float(w.get("ymax")) - float(w.get("ymin"))))
        pages.append(words)
    return pages


def page_of(words, pages):
    best, best_count = None, 0
    for number, page in enumerate(pages):
        matcher = difflib.SequenceMatcher(None, words, [w[0] for w in page], autojunk=False)
        count = sum(b.size for b in matcher.get_matching_blocks())
        if count > best_count:
            best, best_count = number, count
    return best if words and best_count >= 0.8 * len(words) else None


def mark_places(previous, label, pages):
    """Where the label stands after the word it follows (a word of its own
    next to it, or the end of the same word): page, the mark's right edge,
    its middle, the width from the word's start to the mark's end, the
    word's index on the page, its left edge and its middle. A label that
    follows no word is looked for among the page's raised words only (a
    mark is set smaller than the text), so a number of the text is not
    taken for it."""
    places = []
    for p, page in enumerate(pages):
        heights = sorted(w[4] for w in page)
        raised = 0.8 * heights[len(heights) // 2] if heights else 0
        for i, (text, x, y, right, height) in enumerate(page):
            if previous and text == previous + label:
                places.append((p, right, y, right - x, i, x, y))
            elif previous and text == previous and i + 1 < len(page) and page[i + 1][0] == label:
                mark = page[i + 1]
                places.append((p, mark[3], mark[2], mark[3] - x, i, x, y))
            elif not previous and text == label and height < raised:
                places.append((p, right, y, right - x, i, x, y))
    return places


def displacement(t, o, theirs, ours, room_pages):
    """Why a mark is off LibreOffice's place (t, o: mark_places entries of
    the same reference), or None when the mark does not sit on its word as
    LibreOffice's does. The mark is drawn at its word's end at its size, so
    an offset it shares with its word comes from the body text's layout."""
    if abs((t[1] - t[5]) - (o[1] - o[5])) > 1.5 or abs((t[2] - t[6]) - (o[2] - o[6])) > 1.5:
        return None
    room = [k + 1 for k in sorted(room_pages) if k < o[0]]
    because = "; our footnote room on page %s is reserved in the trial steps" % ", ".join(map(str, room)) \
        if room else ""
    if t[0] != o[0]:
        return "the page broke elsewhere (LibreOffice's page %d, our %d)%s" % (t[0] + 1, o[0] + 1, because)
    d = (o[5] - t[5], o[6] - t[6])
    their, our = theirs[t[0]], ours[o[0]]
    matcher = difflib.SequenceMatcher(None, [w[0] for w in their], [w[0] for w in our], autojunk=False)
    pairs = [(b.a + k, b.b + k) for b in matcher.get_matching_blocks() for k in range(b.size)]
    before = [(i, j) for i, j in pairs if i < t[4]]
    start = None
    for i, j in reversed(before):
        if abs(our[j][1] - their[i][1] - d[0]) > 1.5 or abs(our[j][2] - their[i][2] - d[1]) > 1.5:
            break
        start = (i, j)
    shift = "(%+.1f, %+.1f)" % d
    if start is None:
        return "its word is %s off on its own line, the text before it is not: the line breaks elsewhere" % shift
    if start == before[0]:
        first = "the page's first words differ (LibreOffice %r, ours %r)%s" % (
            their[0][0], our[0][0], because) if their[0][0] != our[0][0] else "the page's text starts %s off" % shift
        return "the page's text is %s off from its first matched word %r: %s" % (shift, their[start[0]][0], first)
    if abs(d[1]) <= 1.5:
        return "its line's words are %s off from %r on: the text's advances differ along the line" % (
            shift, their[start[0]][0])
    return "the text is %s off from %r on: the lines above it are laid out otherwise" % (shift, their[start[0]][0])


# ---- documents written here ----

FOOTNOTES_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"
ENDNOTES_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def note_part(kind, texts):
    ns = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
    body = ['<w:%s w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:%s>' % (kind, kind),
            '<w:%s w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p>'
            '</w:%s>' % (kind, kind)]
    for i, text in enumerate(texts, 1):
        body.append('<w:%s w:id="%d"><w:p><w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:%sRef/></w:r>'
                    '<w:r><w:t xml:space="preserve"> %s</w:t></w:r></w:p></w:%s>' % (kind, i, kind, text, kind))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:%ss %s>%s</w:%ss>'
            % (kind, ns, "".join(body), kind)).encode()


def generated(work):
    import docx
    from docx.oxml.ns import qn
    words = ("alpha beta gamma delta river stone window garden letter number paper market winter summer "
             "forest island bridge harbour signal voice").split()
    specs = [("G-footnotes-spread", 36, 9, 0), ("G-footnotes-dense", 8, 6, 0), ("G-endnotes", 20, 0, 5),
             ("G-both", 24, 4, 4)]
    out = []
    for name, paragraphs, footnotes, endnotes in specs:
        d = docx.Document()
        # Widow control off, as in the pagination check's documents: our
        # layout keeps no widow or orphan rule, LibreOffice would move lines.
        d.styles["Normal"].paragraph_format.widow_control = False
        for ppr in d.styles.element.find(qn("w:docDefaults")).iter(qn("w:pPr")):
            ppr.append(ppr.makeelement(qn("w:widowControl"), {qn("w:val"): "0"}))
        texts = {"footnote": [], "endnote": []}
        every = max(1, paragraphs // max(1, footnotes + endnotes))
        placed = {"footnote": 0, "endnote": 0}
        for i in range(paragraphs):
            text = " ".join(words[(i + k) % len(words)] for k in range(60))
            p = d.add_paragraph(text + " tail%d" % i)
            p.paragraph_format.widow_control = False
            if i % every == 0:
                kind = "footnote" if placed["footnote"] < footnotes else "endnote"
                if placed[kind] >= (footnotes if kind == "footnote" else endnotes):
                    continue
                placed[kind] += 1
                r = p.add_run()
                r._r.get_or_add_rPr().append(etree.fromstring(
                    '<w:vertAlign xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
                    'w:val="superscript"/>'))
                ref = r._r.makeelement(qn("w:%sReference" % kind), {qn("w:id"): str(placed[kind])})
                r._r.append(ref)
                texts[kind].append("note%s%d words of the %s for paragraph %d" % (kind[0], placed[kind], kind, i))
                p.add_run(" after%d" % i)
        raw = os.path.join(work, name + "-raw.docx")
        d.save(raw)
        path = os.path.join(work, name + ".docx")
        with zipfile.ZipFile(raw) as src, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as dst:
            for item in src.infolist():
                data = src.read(item.filename)
                if item.filename == "[Content_Types].xml":
                    extra = ""
                    if texts["footnote"]:
                        extra += '<Override PartName="/word/footnotes.xml" ContentType="%s"/>' % FOOTNOTES_TYPE
                    if texts["endnote"]:
                        extra += '<Override PartName="/word/endnotes.xml" ContentType="%s"/>' % ENDNOTES_TYPE
                    data = data.replace(b"</Types>", extra.encode() + b"</Types>")
                elif item.filename == "word/_rels/document.xml.rels":
                    extra = ""
                    if texts["footnote"]:
                        extra += '<Relationship Id="rIdFoot" Type="%sfootnotes" Target="footnotes.xml"/>' % REL
                    if texts["endnote"]:
                        extra += '<Relationship Id="rIdEnd" Type="%sendnotes" Target="endnotes.xml"/>' % REL
                    data = data.replace(b"</Relationships>", extra.encode() + b"</Relationships>")
                dst.writestr(item, data)
            if texts["footnote"]:
                dst.writestr("word/footnotes.xml", note_part("footnote", texts["footnote"]))
            if texts["endnote"]:
                dst.writestr("word/endnotes.xml", note_part("endnote", texts["endnote"]))
        os.remove(raw)
        out.append(path)
    return out


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    shared = os.environ.get("KELMO_SHARED_DIR") or os.path.join(HERE, "..", "..", "..", "shared")
    corpus = []
    for path in sorted(glob.glob(os.path.join(shared, "corpus", "**", "*.docx"), recursive=True)):
        try:
            with zipfile.ZipFile(path) as z:
                xml = z.read("word/document.xml")
        except (zipfile.BadZipFile, KeyError, OSError):
            continue
        if re.search(rb"<w:(footnote|endnote)Reference\b", xml):
            corpus.append(path)
    local = os.path.join(work, "in")
    os.makedirs(local, exist_ok=True)
    documents = []
    for path in corpus:
        copy = os.path.join(local, os.path.basename(path))
        shutil.copyfile(path, copy)
        documents.append(copy)
    documents += generated(local)
    theirs = libreoffice.convert(documents, "pdf", os.path.join(work, "lo"), timeout=600)
    totals = {key: [0, 0] for key in FLOORS}
    placement, failures, apart = [], [], []
    for path in documents:
        stem = os.path.splitext(os.path.basename(path))[0]
        ours_pdf = os.path.join(work, stem + ".pdf")
        r = subprocess.run([kelmo, "convert", path, ours_pdf], capture_output=True)
        if r.returncode or path not in theirs:
            failures.append("%s: no PDF (%s)" % (stem, "ours" if r.returncode else "LibreOffice's"))
            continue
        ours, their = bbox_pages(ours_pdf), bbox_pages(theirs[path])
        notes, refs = notes_of(path)
        places = [(kind, ident, previous + label, mark_places(previous, label, their),
                   mark_places(previous, label, ours)) for kind, ident, label, previous in refs]
        ref_page = {(kind, ident): (a[0][0] if a else None, b[0][0] if b else None)
                    for kind, ident, _, a, b in places}
        room_pages = set()
        for key, words in sorted(notes.items()):
            if not words:
                continue
            p, q = page_of(words, their), page_of(words, ours)
            if key[0] == "footnote" and q is not None:
                room_pages.add(q)
            theirs_ref, ours_ref = ref_page.get(key, (None, None))
            if p is not None and q is not None and p != q:
                # The layouts differ, not the notes: each footnote is on its
                # own reference's page, or LibreOffice starts the endnotes on
                # a page of their own.
                if key[0] == "footnote" and theirs_ref == p and ours_ref == q:
                    placement.append("%s: footnote %s: its reference on LibreOffice's page %d, our %d" % (
                        stem, key[1], p + 1, q + 1))
                    continue
                if key[0] == "endnote" and p > q:
                    placement.append("%s: endnote %s: LibreOffice page %d (endnotes on their own page), ours %d" % (
                        stem, key[1], p + 1, q + 1))
                    continue
            totals["note texts"][1] += 1
            totals["note texts"][0] += p == q and p is not None
            if p != q or p is None:
                failures.append("%s: %s %s: LibreOffice page %s, ours %s" % (
                    stem, key[0], key[1], p if p is None else p + 1, q if q is None else q + 1))
        for kind, ident, word, a, b in places:
            # The nearest pair on one page, else the nearest pages.
            best = min(((t, o) for t in a for o in b),
                       key=lambda pair: (abs(pair[0][0] - pair[1][0]),
                                         abs(pair[0][1] - pair[1][1]) + abs(pair[0][2] - pair[1][2])), default=None)
            off = None if not best else (abs(best[0][1] - best[1][1]), abs(best[0][2] - best[1][2]))
            for key, tolerance in (("marks within 1.5 pt", 1.5), ("marks within 4 pt", 4)):
                totals[key][1] += 1
                totals[key][0] += bool(best) and best[0][0] == best[1][0] and max(off) <= tolerance
            # The mark after its word, wherever the line breaks: the word's
            # start to the mark's end.
            widths = [abs(t[3] - o[3]) for t in a for o in b]
            for key, tolerance in (("marks after their words", 1.5), ("marks after their words 4 pt", 4)):
                totals[key][1] += 1
                totals[key][0] += bool(widths) and min(widths) <= tolerance
            if not widths or min(widths) > 1.5:
                failures.append("%s: mark %r: LibreOffice %r, ours %r" % (stem, word, a[:2], b[:2]))
            if best and best[0][0] == best[1][0] and max(off) <= 1.5:
                continue
            # Off its place: explained when it sits on its word as
            # LibreOffice's does and its word is off with the text around it.
            cause = displacement(best[0], best[1], their, ours, room_pages) if best else None
            totals["marks off their place, on their words"][1] += 1
            totals["marks off their place, on their words"][0] += cause is not None
            where = "LibreOffice %s, ours %s" % tuple(
                "page %d (%.1f, %.1f)" % (m[0] + 1, m[1], m[2]) for m in best) if best else \
                "LibreOffice %r, ours %r" % (a[:1], b[:1])
            if cause is None:
                failures.append("%s: mark %r: %s: not where its word puts it" % (stem, word, where))
                continue
            known = KNOWN_LAYOUT.get(stem)
            apart.append("%s: mark %r: %s: %s%s" % (stem, word, where, cause, "; " + known if known else ""))
    print("documents: %d corpus, %d generated" % (len(corpus), len(documents) - len(corpus)))
    ok = True
    for key, (good, count) in sorted(totals.items()):
        # Every mark may be on its place: none off is no failure.
        empty = 1.0 if key == "marks off their place, on their words" else 0.0
        rate = good / count if count else empty
        print("%-38s %.4f (%d of %d; floor %.2f)" % (key, rate, good, count, FLOORS[key]))
        ok = ok and (count > 0 or empty) and rate + 1e-9 >= FLOORS[key]
    print("marks off their place by more than 1.5 pt, on their words, with the cause: %d" % len(apart))
    for line in apart:
        print("  " + line)
    print("placement differences of the layout: %d" % len(placement))
    for line in placement + failures:
        print("  " + line)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
