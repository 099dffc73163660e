"""Review marks and misspelling marks of `kelmo convert --screen`, against
the files themselves (lxml) and two rasterisers of our PDF.

Documents: the corpus DOCX with w:ins, w:del or comments, and DOCX written
here with python-docx and lxml (insertions and deletions by two and three
authors, an insertion spanning lines, a change in a table cell).

For every page of every document:
  1. inserted words: the runs inside w:ins (lxml's reading of
     word/document.xml, not our model) are aligned with the words of
     `pdftotext -bbox-layout` of our --screen PDF (difflib over the final
     view's words in reading order). Under each inserted word, between its
     box's bottom and 2 px below the bottom of its line's rectangle
     (`dump layout`), some row of our 192-dpi PNG has at least 30 % of its
     pixels along the word in the author's strong colour within 24 per
     channel; under no word outside a change is there such a row, but for
     the words after a deletion or a comment's start in their paragraph,
     which its leader passes under on its way to the paper's edge (counted
     and listed);
  2. change bars: a black bar 25 pt left of the paragraph frame of the
     line where each insertion starts spans that line;
  3. leaders: a page with a deletion or a comment (lxml) has a dashed line
     in an author's strong colour reaching the paper's right edge.
  4. printing: the same page drawn without --screen shows every inserted
     word in black (under a tenth of its drawn pixels in the author's
     colour).
Authors are numbered in the order their changes and comments first appear
in the document.
Check against real: pdftoppm and Ghostscript rasterise our --screen PDF at
192 dpi; each matches our PNG by the ink rule (ink below grey 128 within
2 px, both ways) at 0.99, and each shows the author's colour under the
inserted words as our PNG does.
Misspellings: a generated DOCX of known and misspelt words drawn with
--screen --spelling; the words hunspell -l (en_US) lists have a dashed row
of (0.8, 0, 0) within 24 one unit below their box, dashes 8 units (21.3 px
at 192 dpi) apart within 1 px; no other word has red under it.

Usage: review_marks_peers.py KELMO WORKDIR
"""

import difflib
import glob
import os
import re
import subprocess
import sys
import unicodedata
import zipfile

import numpy
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
DPI = 192
PX = DPI / 72.0
# TrackChangeInfo's strong colours, by author index modulo 6.
STRONG = [(0.173, 0.3, 0.656), (0.5, 0.1, 0.1), (0, 0.5, 0), (1, 0.5, 0), (0.5, 0, 1), (0, 0.5, 1)]
MISSPELT = (0.8, 0.0, 0.0)


def rgb(colour):
    return numpy.array([round(c * 255) for c in colour], dtype=int)


def nfkc(text):
    return unicodedata.normalize("NFKC", text)


def run(cmd, **kw):
    """A peer's run, or kelmo's through the shared batch (main())."""
    if cmd[0] in SHARED and set(kw) <= {"text"}:
        return kc.run(cmd[0], *cmd[1:], timeout=600, **kw)
    return subprocess.run(cmd, capture_output=True, timeout=600, **kw)


SHARED = set()


# ---- the file's own changes ----

def file_changes(path):
    """Words of the final view in reading order, each (text, author or None
    for a word outside an insertion, "" for a word mixing both, whether it
    starts an insertion, whether it follows a deletion or a comment's start
    in its paragraph), the authors in first-appearance order and the
    count of deletions and comments."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
        comments = {}
        if "word/comments.xml" in z.namelist():
            for c in etree.fromstring(z.read("word/comments.xml")).iter(W + "comment"):
                comments[c.get(W + "id")] = c.get(W + "author") or ""
    authors, words, others = [], [], 0

    def author_index(name):
        if name not in authors:
            authors.append(name)
        return authors.index(name)

    for element in root.iter(W + "ins", W + "del", W + "commentRangeStart"):
        if element.tag == W + "commentRangeStart":
            author_index(comments.get(element.get(W + "id"), ""))
            others += 1
        else:
            author_index(element.get(W + "author") or "")
            if element.tag == W + "del" and element.getparent().tag != W + "rPr":
                others += 1
    for paragraph in root.iter(W + "p"):
        chars, seen, anchored = [], set(), False
        for t in paragraph.iter(W + "t", W + "del", W + "commentRangeStart"):
            if t.tag != W + "t":
                # A deletion's or comment's leader runs on from here.
                anchored = anchored or t.tag == W + "commentRangeStart" or t.getparent().tag != W + "rPr"
                continue
            if any(a.tag == W + "del" for a in t.iterancestors()):
                continue
            ins = next((a for a in t.iterancestors() if a.tag == W + "ins"), None)
            who = authors.index(ins.get(W + "author") or "") if ins is not None else None
            for ch in nfkc(t.text or ""):
                # The first letter of each insertion starts its change.
                first = ins is not None and id(ins) not in seen and not ch.isspace()
                if first:
                    seen.add(id(ins))
                chars.append((ch, who, first, anchored))
        word, owners, first, after = "", set(), False, False
        for ch, who, starts, anchor in chars + [(" ", None, False, False)]:
            if ch.isspace():
                if word:
                    words.append((word, owners.pop() if len(owners) == 1 else "", first, after))
                word, owners, first, after = "", set(), False, False
            else:
                word += ch
                owners.add(who)
                first = first or starts
                after = after or anchor
    return words, authors, others


# ---- our drawing ----

def pdf_pages(pdf):
    html = run(["pdftotext", "-bbox-layout", pdf, "-"]).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = nfkc("".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), float(w.get("ymin")), float(w.get("xmax")),
                              float(w.get("ymax"))))
        pages.append((float(page.get("width")), words))
    return pages


def layout_lines(kelmo, path):
    """Per page: (frame x, line top, line bottom) in points of every line."""
    text = run([kelmo, "dump", path, "layout"], text=True).stdout
    pages, frame_x = [], 0.0
    for line in text.splitlines():
        if line.startswith("page "):
            pages.append([])
        m = re.match(r"\s+frame paragraph \S+ \d+ rect ([-\d.]+)", line)
        if m:
            frame_x = float(m.group(1))
        m = re.match(r"\s+line \S+ \d+ at ([-\d.]+) ([-\d.]+) width ([-\d.]+) ascent ([-\d.]+) descent ([-\d.]+)",
                     line)
        if m and pages:
            x, base, width, ascent, descent = (float(g) for g in m.groups())
            pages[-1].append((frame_x, base - ascent, base + descent, x, width))
    return pages


def line_of(lines, top, bottom, left):
    """The line whose band holds the word's middle and whose text spans its
    left edge (cells of one row share a band)."""
    middle = (top + bottom) / 2
    best = None
    for entry in lines:
        if not entry[1] - 1 <= middle <= entry[2] + 1 or not entry[3] - 1 <= left <= entry[3] + entry[4] + 1:
            continue
        if best is None or entry[2] - entry[1] < best[2] - best[1]:
            best = entry
    return best


def coloured(image, colour, tolerance=24):
    return (numpy.abs(image[:, :, :3].astype(int) - rgb(colour)) <= tolerance).all(axis=2)


def row_share(mask, x0, x1, y0, y1):
    """The greatest share of a row in [y0, y1] that mask covers along [x0, x1)."""
    h, w = mask.shape
    x0, x1 = max(0, int(x0)), min(w, int(x1))
    best = 0.0
    for y in range(max(0, int(y0)), min(h, int(y1) + 1)):
        if x1 > x0:
            best = max(best, float(mask[y, x0:x1].mean()))
    return best


def ink(image):
    grey = image[:, :, :3].mean(axis=2)
    return grey < 128


def near(a, b):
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


def load(path):
    return numpy.asarray(Image.open(path).convert("RGB"))


# ---- documents written here ----

def generated(work):
    import docx
    out = []

    def add_change(paragraph, tag, text, author, ident):
        change = etree.SubElement(paragraph._p, W + tag)
        change.set(W + "id", str(ident))
        change.set(W + "author", author)
        change.set(W + "date", "2024-01-02T03:04:00Z")
        r = etree.SubElement(change, W + "r")
        t = etree.SubElement(r, W + ("delText" if tag == "del" else "t"))
        t.text = text
        t.set("{http://www.w3.org/XML/1998/namespace}space", "preserve")

    specs = [
        ("G-two-authors", ["Ann", "Bob"], 8),
        ("G-three-authors", ["Cy", "Di", "Ed"], 14),
        ("G-long-insertion", ["Flo"], 3),
    ]
    for name, authors, paragraphs in specs:
        d = docx.Document()
        ident = 1
        for i in range(paragraphs):
            p = d.add_paragraph("Plain words start paragraph %d here " % (i + 1))
            who = authors[i % len(authors)]
            if name == "G-long-insertion":
                add_change(p, "ins", " ".join(["inserted%d" % k for k in range(40)]) + " ", who, ident)
            else:
                add_change(p, "ins", "added%d text%d " % (i, i), who, ident)
                if i % 3 == 1:
                    add_change(p, "del", "removed%d words " % i, who, ident + 1)
            p.add_run("and plain words end it.")
            ident += 2
        table = d.add_table(rows=1, cols=2)
        cell = table.cell(0, 1).paragraphs[0]
        cell.add_run("cell words ")
        add_change(cell, "ins", "cellinsert ", authors[0], ident)
        path = os.path.join(work, name + ".docx")
        d.save(path)
        out.append(path)
    return out


def spelling_document(work):
    import docx
    d = docx.Document()
    d.add_paragraph("The quick brown fox jumps over the lazy dog and the wrongg speling keeps going.")
    d.add_paragraph("Another line with tomorow and recieve and some ordinary words between them.")
    path = os.path.join(work, "G-spelling.docx")
    d.save(path)
    return path


# ---- checks ----

def check_review(kelmo, path, work, totals, failures, crossed):
    stem = os.path.splitext(os.path.basename(path))[0]
    words, authors, others = file_changes(path)
    pdf = os.path.join(work, stem + ".pdf")
    r = run([kelmo, "convert", path, pdf, "--screen"])
    if r.returncode:
        failures.append("%s: kelmo convert failed: %s" % (stem, r.stderr.decode(errors="replace").strip()[-200:]))
        return
    pages = pdf_pages(pdf)
    lines = layout_lines(kelmo, path)
    ours = [w for _, page in pages for w in page]
    matcher = difflib.SequenceMatcher(None, [w[0] for w in words], [w[0] for w in ours], autojunk=False)
    owner, starts, anchored = {}, set(), set()
    for block in matcher.get_matching_blocks():
        for k in range(block.size):
            owner[block.b + k] = words[block.a + k][1]
            if words[block.a + k][2]:
                starts.add(block.b + k)
            if words[block.a + k][3]:
                anchored.add(block.b + k)
    index = 0
    for number, (width, page_words) in enumerate(pages, 1):
        png = os.path.join(work, "%s-%d.png" % (stem, number))
        if run([kelmo, "convert", path, png, "--screen", "--dpi", str(DPI), "--page", str(number)]).returncode:
            failures.append("%s page %d: no PNG" % (stem, number))
            index += len(page_words)
            continue
        image = load(png)
        rasters = {"ours": image}
        # The peers' pages as PPM: a PNG's pixels, without compressing each
        # page only to read it.
        for tool, cmd in (("pdftoppm", ["pdftoppm", "-r", str(DPI), "-f", str(number), "-l", str(number),
                                        pdf, os.path.join(work, stem + "-poppler")]),
                          ("ghostscript", ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw",
                                           "-r%d" % DPI, "-dFirstPage=%d" % number, "-dLastPage=%d" % number,
                                           "-sOutputFile=" + os.path.join(work, stem + "-gs.ppm"), pdf])):
            run(cmd)
            found = sorted(glob.glob(os.path.join(work, stem + ("-poppler*.ppm" if tool == "pdftoppm" else "-gs.ppm"))))
            if not found:
                failures.append("%s page %d: %s wrote nothing" % (stem, number, tool))
                continue
            raster = load(found[-1])
            for f in found:
                os.remove(f)
            rasters[tool] = raster
            a, b = ink(image), ink(raster)
            share = min(near(a, b), near(b, a))
            totals.setdefault(tool + " ink", [0, 0])
            totals[tool + " ink"][0] += share >= 0.99
            totals[tool + " ink"][1] += 1
            if share < 0.99:
                failures.append("%s page %d: %s ink %.4f" % (stem, number, tool, share))
        # The same page printed (no --screen) shows no review marks: no
        # inserted word drawn in its author's colour.
        printed_png = os.path.join(work, "%s-%d-printed.png" % (stem, number))
        printed = None
        if run([kelmo, "convert", path, printed_png, "--dpi", str(DPI), "--page", str(number)]).returncode:
            failures.append("%s page %d: no printed PNG" % (stem, number))
        else:
            printed = load(printed_png)
        page_lines = lines[number - 1] if number - 1 < len(lines) else []
        masks = {}

        def mask(tool, author):
            if (tool, author) not in masks:
                masks[(tool, author)] = coloured(rasters[tool], STRONG[author % 6])
            return masks[(tool, author)]
        our_ink = ink(image)
        for text, x0, y0, x1, y1 in page_words:
            who = owner.get(index)
            first = index in starts
            after_anchor = index in anchored
            index += 1
            line = line_of(page_lines, y0, y1, x0)
            if line is None or who == "":
                continue
            low, high = y1 * PX, line[2] * PX + 2
            if who is None:
                key = "plain words unmarked"
                shares = [row_share(mask("ours", a), x0 * PX, x1 * PX, low, high) for a in range(len(authors))]
                good = all(s < 0.3 for s in shares)
                if not good and after_anchor:
                    # A deletion's or comment's leader runs along the
                    # line's bottom, under the words after it, to the edge.
                    crossed.append("%s page %d: %r" % (stem, number, text))
                    continue
            else:
                key = "inserted words marked"
                good = True
                if printed is not None:
                    # The word's glyphs, not a mark under them: the share of
                    # its drawn pixels in the author's colour.
                    box = (slice(max(0, int(y0 * PX)), int(y1 * PX) + 1), slice(max(0, int(x0 * PX)), int(x1 * PX) + 1))
                    drawn = (printed[box][:, :, :3].mean(axis=2) < 200).sum()
                    share = coloured(printed[box], STRONG[who % 6]).sum() / drawn if drawn else 0.0
                    totals.setdefault("printed inserted words in black", [0, 0])
                    totals["printed inserted words in black"][0] += share < 0.1
                    totals["printed inserted words in black"][1] += 1
                    if share >= 0.1:
                        failures.append("%s page %d: %r: printed in the author's colour (%.2f of its pixels)" % (
                            stem, number, text, share))
                for tool in rasters:
                    share = row_share(mask(tool, who), x0 * PX, x1 * PX, low, high)
                    if share < 0.3:
                        good = False
                        failures.append("%s page %d: %r: %s shows %.2f of the author's colour" % (
                            stem, number, text, tool, share))
                if not first:
                    totals.setdefault(key, [0, 0])
                    totals[key][0] += good
                    totals[key][1] += 1
                    continue
                bar_x = int(round((line[0] - 25) * PX))
                column = our_ink[int(line[1] * PX) + 1:int(line[2] * PX) - 1, max(0, bar_x - 2):bar_x + 3]
                bar = column.any(axis=1).mean() if column.size else 0
                totals.setdefault("bars beside insertions", [0, 0])
                totals["bars beside insertions"][0] += bar >= 0.9
                totals["bars beside insertions"][1] += 1
                if bar < 0.9:
                    failures.append("%s page %d: %r: bar covers %.2f of its line" % (stem, number, text, bar))
            totals.setdefault(key, [0, 0])
            totals[key][0] += good
            totals[key][1] += 1
            if not good and who is None:
                failures.append("%s page %d: %r outside any change is marked" % (stem, number, text))
        if others and number == 1:
            edge = image[:, -int(PX * 3):, :]
            leader = any(coloured(edge, STRONG[a % 6]).any(axis=1).sum() >= 1 for a in range(len(authors)))
            totals.setdefault("leaders to the right edge", [0, 0])
            totals["leaders to the right edge"][0] += leader
            totals["leaders to the right edge"][1] += 1
            if not leader:
                failures.append("%s page %d: no leader reaches the paper's right edge" % (stem, number))


def check_spelling(kelmo, path, work, totals, failures):
    words, _, _ = file_changes(path)
    plain = [re.sub(r"[^\w]", "", w[0]) for w in words]
    listed = run(["hunspell", "-l", "-d", "en_US"], input="\n".join(plain).encode()).stdout.decode().split()
    misspelt = set(listed)
    if not misspelt:
        failures.append("spelling: hunspell lists no word")
        return
    pdf = os.path.join(work, "spelling.pdf")
    png = os.path.join(work, "spelling.png")
    for out, extra in ((pdf, []), (png, ["--dpi", str(DPI)])):
        if run([kelmo, "convert", path, out, "--screen", "--spelling"] + extra).returncode:
            failures.append("spelling: kelmo convert failed")
            return
    image = load(png)
    red = coloured(image, MISSPELT)
    lines = layout_lines(kelmo, path)[0]
    for text, x0, y0, x1, y1 in pdf_pages(pdf)[0][1]:
        bare = re.sub(r"[^\w]", "", text)
        line = line_of(lines, y0, y1, x0)
        if line is None:
            continue
        band = red[int(y1 * PX):int(line[2] * PX + 2 * PX) + 2, int(x0 * PX):int(x1 * PX) + 1]
        marked = band.any(axis=0)
        if bare in misspelt:
            starts = [i for i in range(len(marked)) if marked[i] and (i == 0 or not marked[i - 1])]
            gaps = [b - a for a, b in zip(starts, starts[1:])]
            good = len(starts) >= 2 and all(abs(g - 8 * PX) <= 1 for g in gaps)
            totals.setdefault("misspelt words dashed", [0, 0])
            totals["misspelt words dashed"][0] += good
            totals["misspelt words dashed"][1] += 1
            if not good:
                failures.append("spelling: %r: dash starts %r" % (text, starts))
        else:
            totals.setdefault("known words unmarked", [0, 0])
            totals["known words unmarked"][0] += not marked.any()
            totals["known words unmarked"][1] += 1
            if marked.any():
                failures.append("spelling: %r is marked" % text)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    # kelmo's conversions and dumps go through one batch.
    kc.share(kelmo)
    SHARED.add(kelmo)
    shared = os.environ.get("KELMO_SHARED_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "..",
                                                                "shared")
    corpus = []
    for path in sorted(glob.glob(os.path.join(shared, "corpus", "**", "*.docx"), recursive=True)):
        try:
            with zipfile.ZipFile(path) as z:
                xml = z.read("word/document.xml")
        except (zipfile.BadZipFile, KeyError, OSError):
            continue
        if re.search(rb"<w:(ins|del)\b|<w:commentRangeStart\b", xml):
            corpus.append(path)
    documents = corpus + generated(work)
    totals, failures, crossed = {}, [], []
    for path in documents:
        check_review(kelmo, path, work, totals, failures, crossed)
    check_spelling(kelmo, spelling_document(work), work, totals, failures)
    print("documents: %d corpus, %d generated" % (len(corpus), len(documents) - len(corpus)))
    ok = True
    for key in sorted(totals):
        good, count = totals[key]
        print("%-30s %d of %d" % (key, good, count))
        ok = ok and good == count and count > 0
    print("plain words a leader passes under: %d" % len(crossed))
    for line in failures + crossed:
        print("  " + line)
    for key in ("inserted words marked", "plain words unmarked", "misspelt words dashed", "known words unmarked",
                "pdftoppm ink", "ghostscript ink"):
        if key not in totals:
            print("nothing compared for " + key)
            ok = False
    kc.end_shared()
    return 0 if ok and not failures else 1


if __name__ == "__main__":
    sys.exit(main())
