"""Workbooks printed by their print settings: every corpus XLSX and XLS that
kelmo opens is printed whole by `kelmo convert IN OUT.pdf` and by LibreOffice
(--convert-to pdf), and the two PDFs compared.

  pages    the same number of pages;
  headers  on workbooks whose sheets set a header or footer (XLSX
           headerFooter), each word of those texts that LibreOffice prints
           in the top or bottom eighth of a page (pdftotext -bbox) is one we
           print in the same band of the same page.

For every workbook whose page counts differ, difference pictures of its
first pages (DIFF_PAGES of them, at 72 dpi: ours red, LibreOffice's blue)
are left in the build tree's interop-sheet-pages-diffs folder.

Each workbook's counts are printed; the check fails when fewer workbooks
agree on their pages, or fewer on their header and footer words, than the
floors (what agreed when they were set: 209 of 223 XLSX workbooks, 225 of
246 XLS ones, 17 of 18). LibreOffice prints a sheet that names no paper on
Letter, the file formats' default (PAPERSIZE), not the machine's paper.
The differences left: pivot tables, rows LibreOffice sizes anew from their
text (taller wrapped or CJK rows, shorter ones of other fonts), column widths
a point off at a page's edge, empty pages of styled cells, macro sheets
(LibreOffice prints them); in XLS workbooks most often sheets of shapes, text boxes or form
controls, which the XLS sheets do not draw (LibreOffice prints the pages
those objects reach; their pictures and charts are drawn, chart sheets
printed a page each)."""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402

libreoffice.skip_unless_available(uno=False)
pdfinfo, pdftotext, pdftoppm = kc.need_programs("pdfinfo", "pdftotext", "pdftoppm", package="poppler-utils")

# The share of workbooks whose page counts agree, reached when it was set.
FLOOR_PAGES = float(os.environ.get("KELMO_SHEET_PAGES_FLOOR", "0.937"))
FLOOR_XLS_PAGES = float(os.environ.get("KELMO_SHEET_XLS_PAGES_FLOOR", "0.914"))
# The fewest workbooks with headers or footers whose words all agree.
FLOOR_HEADERS = int(os.environ.get("KELMO_SHEET_HEADERS_FLOOR", "17"))
# The first pages of a workbook of unequal counts drawn as a difference
# picture: where the two sides part is most often on them.
DIFF_PAGES = 3
CLOCK = re.compile(r"^\d{1,4}([/.:-]\d{1,4})+$")


def page_count(pdf):
    done = subprocess.run([pdfinfo, pdf], capture_output=True, text=True, timeout=120)
    found = re.search(r"^Pages:\s+(\d+)", done.stdout, re.M)
    return int(found.group(1)) if found else None


def bands(pdf):
    """Per page, the words of its top and bottom eighths."""
    done = subprocess.run([pdftotext, "-bbox", pdf, "-"], capture_output=True, timeout=120)
    text = done.stdout.decode("utf-8", "replace")
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', text, re.S):
        height = float(page.group(2))
        top, bottom = [], []
        for word in re.finditer(r'<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>',
                                page.group(3)):
            y = (float(word.group(1)) + float(word.group(2))) / 2
            w = word.group(3).replace("&amp;", "&")
            if CLOCK.match(w):
                continue
            if y < height / 8:
                top.append(w)
            elif y > height * 7 / 8:
                bottom.append(w)
        pages.append((top, bottom))
    return pages


def header_footer_words(path):
    """The words of the sheets' header and footer texts, their codes left
    out (fields such as &P and &D print other words)."""
    words = set()
    try:
        with zipfile.ZipFile(path) as z:
            for n in z.namelist():
                if not (n.startswith("xl/worksheets/") and n.endswith(".xml")):
                    continue
                data = z.read(n).decode("utf-8", "replace")
                for text in re.findall(r"<(?:\w+:)?odd(?:Header|Footer)>([^<]*)<", data):
                    text = text.replace("&amp;", "&").replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">")
                    text = re.sub(r'&"[^"]*"|&K[0-9A-Fa-f]{6}|&\d+|&[A-Za-z]|&&', " ", text)
                    words.update(w for w in text.split() if not CLOCK.match(w))
    except (zipfile.BadZipFile, OSError, RuntimeError, NotImplementedError, EOFError):
        pass
    return words


def difference_pictures(ours, theirs, pages, work, stem, out):
    """Pages 1 to `pages` of both PDFs at 72 dpi, their ink overlaid
    (ours red, LibreOffice's blue); a page one side lacks shows blank."""
    for page in range(1, pages + 1):
        made = []
        for pdf, tag in ((ours, "o"), (theirs, "t")):
            prefix = os.path.join(work, "diff-%s" % tag)
            if os.path.exists(prefix + ".pgm"):
                os.remove(prefix + ".pgm")
            subprocess.run([pdftoppm, "-r", "72", "-gray", "-singlefile", "-f", str(page), "-l", str(page),
                            pdf, prefix], capture_output=True, timeout=120)
            made.append(prefix + ".pgm")
        inks = [pagedraw.ink(p) if os.path.exists(p) else None for p in made]
        if inks[0] is None and inks[1] is None:
            continue
        blank = inks[0] if inks[1] is None else inks[1]
        inks = [blank & False if i is None else i for i in inks]
        pagedraw.difference(inks[0], inks[1], os.path.join(out, "%s-page%d-diff.png" % (stem, page)))
        for p in made:
            if os.path.exists(p):
                os.remove(p)


corpus = kc.corpus()
diffs = os.path.join(kc.binary_dir(), "interop-sheet-pages-diffs")
os.makedirs(diffs, exist_ok=True)
for old in os.listdir(diffs):
    if old.endswith("-diff.png"):
        os.remove(os.path.join(diffs, old))
work = kc.scratch_dir("kelmo-sheet-pages-")
# Each under a name of its own (the corpus holds two files of one name).
os.makedirs(os.path.join(work, "in"))
books = []
for kind in ("xlsx", "xls"):
    for name, path in kc.files(corpus, kind):
        link = os.path.join(work, "in", "%d.%s" % (len(books), kind))
        os.symlink(os.path.abspath(path), link)
        books.append((name, link))
opened = kc.batch(kc.kelmo(), [["convert", path, os.path.join(work, "%d.pdf" % i)]
                               for i, (_, path) in enumerate(books)])
ours = {}
for i, ((name, path), done) in enumerate(zip(books, opened)):
    pdf = os.path.join(work, "%d.pdf" % i)
    if done.returncode == 0 and os.path.exists(pdf):
        ours[path] = pdf
if not ours:
    kc.skip("kelmo prints no corpus workbook")
lo_dir = os.path.join(work, "lo")
# A sheet that names no paper prints on Letter, the file formats' default;
# LibreOffice takes the machine's default paper (libpaper's, often A4)
# unless told.
os.environ["PAPERSIZE"] = "letter"
theirs = libreoffice.convert(sorted(ours), "pdf", lo_dir, missing_ok=True, retry=True, per_file=2)

# Per format: (agreeing, compared).
counts = {"xlsx": [0, 0], "xls": [0, 0]}
header_books = header_faults = 0
faults = []
for name, path in books:
    mine, lo = ours.get(path), theirs.get(os.path.abspath(path))
    if not mine or not lo:
        continue
    a, b = page_count(mine), page_count(lo)
    if a is None or b is None:
        continue
    tally = counts[path.rsplit(".", 1)[1]]
    tally[0] += a == b
    tally[1] += 1
    print("%s: %d pages, LibreOffice %d%s" % (name, a, b, "" if a == b else "  (differ)"))
    if a != b:
        stem = re.sub(r"[^A-Za-z0-9._-]+", "_", name.replace("/", "-"))
        difference_pictures(mine, lo, min(DIFF_PAGES, max(a, b)), work, stem, diffs)
    expected = header_footer_words(path)
    if not expected:
        continue
    header_books += 1
    ours_bands, lo_bands = bands(mine), bands(lo)
    missing = []
    for k, (top, bottom) in enumerate(lo_bands[:len(ours_bands)]):
        for side, words, mine_words in (("header", top, ours_bands[k][0]), ("footer", bottom, ours_bands[k][1])):
            for w in set(words) & expected:
                if w not in mine_words:
                    missing.append("page %d %s '%s'" % (k + 1, side, w))
    if missing:
        header_faults += 1
        print("  %s: header and footer words LibreOffice prints that we do not: %s" % (name, ", ".join(missing[:8])))
for kind, floor in (("xlsx", FLOOR_PAGES), ("xls", FLOOR_XLS_PAGES)):
    agree, compared = counts[kind]
    share = agree / compared if compared else 0
    print("pages: %d of %d %s workbooks agree (%.1f %%)" % (agree, compared, kind.upper(), 100 * share))
    if compared and share + 1e-9 < floor:
        faults.append("page counts agree on %.1f %% of %s workbooks, the floor is %.0f %%"
                      % (100 * share, kind.upper(), 100 * floor))
print("headers: %d of %d workbooks with headers or footers agree" % (header_books - header_faults, header_books))
if header_books - header_faults < FLOOR_HEADERS:
    faults.append("header and footer words agree on %d workbooks, the floor is %d"
                  % (header_books - header_faults, FLOOR_HEADERS))
if faults:
    kc.fail("; ".join(faults))
kc.compared(counts["xlsx"][1] + counts["xls"][1], "workbooks", 0)
