"""Our pages of every corpus DOCX and DOC against LibreOffice's.

Every .docx and .doc of the corpus's MANIFEST.tsv that is neither
encrypted nor fuzzed goes through `kelmo convert F out.pdf` and through
LibreOffice's PDF (fresh profile, the project's FONTCONFIG_FILE). Words
come from `pdftotext -bbox-layout` and are paired page by page in text
order (pagedraw_causes.matches). Per file and over all files it prints:
the share of LibreOffice's words that we draw on the same page within
10 pt ("at 10"), on the same page at any place ("page"), both page
counts, and our time per page beside LibreOffice's (when its PDF was not
taken from the peer cache).

Text over text: on every page, the pairs of our text lines whose boxes
overlap by more than 2 pt both ways, where LibreOffice's page has fewer
such pairs, are listed.

For every page whose "at 10" share is under 0.9 a difference picture at
72 dpi (ours red, LibreOffice's blue) is left in DIFFDIR.

The totals must stay at or above FLOORS (what was reached when they were
set; they may only rise). A file only we refuse fails.

Usage: pages_corpus_libreoffice.py KELMO WORKDIR DIFFDIR
"""

import csv
import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import pagedraw_causes as causes  # noqa: E402
import pagedraw_compare as compare  # noqa: E402
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402

NEAR = 10.0
PAGE_FLOOR = 0.9

# Over all files: words at 10 pt, median per file at 10 pt, files with
# LibreOffice's page count (set from what was reached; they may only rise);
# and the number of pages where our text lines overprint each other more
# than LibreOffice's do, which may only fall. When this check was written
# they stood at 0.2104, 0.8604, 0.9000 and 12 over 160 files; lines that
# end in a tab past an indented room, pictures wider than their indents,
# header items placed from their own paragraphs, DOC cells after a wide
# one, header text flowing around its own items only, DOC cells taking only
# their own lines, a table that fills a page not laid again on the next,
# and rows of an exact height showing only what fits brought them here.
# Equal page counts 150 -> 149: Bug47958.doc's table, its merged cells now
# laid as one, fits the one page it shares with a continuous section's
# start, where LibreOffice begins a page (its two pages had matched only by
# the merged cells' extra height).
FLOORS = {"at 10": 0.810, "median": 0.995, "pages equal": 0.962}
OVERPRINT_CEILING = 0


def corpus_files(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    return {r["path"]: r["format"] for r in rows if r["format"] in ("docx", "doc") and r["encrypted"] == "no"
            and "fuzzed" not in r["notes"]}


def line_boxes(pdf):
    """Per page, the text lines' boxes (x0, top, x1, bottom) of pdftotext -bbox-layout."""
    html = compare.bbox_layout(pdf)
    if not html.strip():
        return []
    from lxml import etree
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        boxes = []
        for line in page.iter("line"):
            if "".join(line.itertext()).strip():
                boxes.append(tuple(float(line.get(k)) for k in ("xmin", "ymin", "xmax", "ymax")))
        pages.append(boxes)
    return pages


def overprints(boxes, slack=2.0):
    """Pairs of lines whose boxes overlap by more than slack both ways."""
    found = []
    ordered = sorted(boxes, key=lambda b: b[1])
    for i, a in enumerate(ordered):
        for b in ordered[i + 1:]:
            if b[1] >= a[3] - slack:
                break
            dx = min(a[2], b[2]) - max(a[0], b[0])
            dy = min(a[3], b[3]) - max(a[1], b[1])
            if dx > slack and dy > slack:
                found.append((a, b))
    return found


def page_rates(their_words, our_words):
    pairs = causes.matches(their_words, our_words)
    near = sum(1 for i, j in pairs
               if max(abs(their_words[i].x - our_words[j].x), abs(their_words[i].y - our_words[j].y)) <= NEAR)
    return near, len(pairs), len(their_words)


def page_count(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=120).stdout
    found = re.search(r"^Pages:\s+(\d+)", out, re.M)
    return int(found.group(1)) if found else 0


def difference_picture(ours, theirs, page, work, out):
    """Both pages at 72 dpi, their ink overlaid (pagedraw.difference)."""
    made = []
    # As PGM: the pixels of the PNG pdftoppm would write, without the
    # compression that was half of this check's CPU (read once, then gone).
    for pdf, tag in ((ours, "o"), (theirs, "t")):
        prefix = os.path.join(work, "diff-%s" % tag)
        subprocess.run(["pdftoppm", "-r", "72", "-gray", "-singlefile", "-f", str(page), "-l", str(page),
                        pdf, prefix], capture_output=True, timeout=120)
        made.append(prefix + ".pgm")
    if all(os.path.exists(p) for p in made):
        pagedraw.difference(pagedraw.ink(made[0]), pagedraw.ink(made[1]), out)
        for p in made:
            os.remove(p)


def main():
    kelmo, work, diffs = sys.argv[1:4]
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")),
                          "corpus")
    os.makedirs(diffs, exist_ok=True)
    # Only this run's pages: a page that has since risen above its floor
    # leaves no picture behind.
    for old in os.listdir(diffs):
        if old.endswith("-diff.png"):
            os.remove(os.path.join(diffs, old))
    formats = corpus_files(corpus)
    names = list(formats)
    paths = {name: os.path.join(corpus, name) for name in names}
    stems = {name: re.sub(r"[^A-Za-z0-9_.-]", "_", name) for name in names}
    theirs, their_seconds = {}, {}
    for kind in ("docx", "doc"):
        batch = [paths[n] for n in names if formats[n] == kind]
        started = time.process_time(), time.time()
        made = libreoffice.convert(batch, "pdf", os.path.join(work, "lo-" + kind), timeout=1800, missing_ok=True)
        spent = time.time() - started[1]
        for name in names:
            if formats[name] == kind:
                theirs[name] = made.get(os.path.abspath(paths[name]))
        their_seconds[kind] = spent
    started = time.time()
    ours = kelmo_check.batch(kelmo, [["convert", paths[n], os.path.join(work, stems[n] + ".pdf")] for n in names],
                             bounds=(300, 4096))
    our_seconds = time.time() - started
    results = dict(zip(names, ours))

    rows, failures, totals = [], [], [0, 0, 0]
    per_file, equal, compared, over_pages = [], 0, 0, []
    our_pages_all = their_pages_all = 0
    for name in names:
        ours_pdf = os.path.join(work, stems[name] + ".pdf")
        if results[name].returncode != 0 or not os.path.exists(ours_pdf):
            why = results[name].stderr.decode(errors="replace").strip()[:200]
            if "which this build does not read" in why:
                print("%s: a format this build refuses (%s)" % (name, why))
            elif theirs[name]:
                failures.append("%s: kelmo convert failed, LibreOffice drew it: %s" % (name, why))
            else:
                print("%s: refused by both (%s)" % (name, why))
            continue
        if not theirs[name]:
            print("%s: LibreOffice wrote no PDF" % name)
            continue
        their_pages = compare.words_by_page(theirs[name])
        our_pages = compare.words_by_page(ours_pdf)
        n_ours, n_theirs = page_count(ours_pdf), page_count(theirs[name])
        our_pages_all += n_ours
        their_pages_all += n_theirs
        near = paired = count = 0
        low = []
        for number in range(len(their_pages)):
            a, b, c = page_rates(their_pages[number], our_pages[number] if number < len(our_pages) else [])
            near, paired, count = near + a, paired + b, count + c
            if c and a < PAGE_FLOOR * c:
                low.append((a / c, number + 1))
        totals = [totals[0] + near, totals[1] + paired, totals[2] + count]
        share = near / count if count else 1.0
        if count:
            per_file.append(share)
        compared += 1
        equal += n_ours == n_theirs
        our_lines, their_lines = line_boxes(ours_pdf), line_boxes(theirs[name])
        for number, boxes in enumerate(our_lines):
            mine = overprints(boxes)
            theirs_n = len(overprints(their_lines[number])) if number < len(their_lines) else 0
            if len(mine) > theirs_n:
                over_pages.append("%s page %d: %d overprinting line pairs (LibreOffice %d), e.g. %s" % (
                    name, number + 1, len(mine), theirs_n, ", ".join("%.0f,%.0f/%.0f,%.0f" % (a[0], a[1], b[0], b[1])
                                                                    for a, b in mine[:3])))
        for rate, number in low:
            difference_picture(ours_pdf, theirs[name], number, work,
                               os.path.join(diffs, "%s-page%d-diff.png" % (stems[name], number)))
        rows.append((name, share, paired / count if count else 1.0, n_ours, n_theirs, count, low))

    print("%-60s %6s %6s %5s %5s %6s  %s" % ("file", "at10", "page", "ours", "LO", "words", "pages under 0.9"))
    for name, share, page, n_ours, n_theirs, count, low in rows:
        print("%-60s %6.3f %6.3f %5d %5d %6d  %s" % (name[-60:], share, page, n_ours, n_theirs, count,
                                                     " ".join(str(n) for _, n in low[:12])))
    at10 = totals[0] / totals[2] if totals[2] else 1.0
    median = statistics.median(per_file) if per_file else 1.0
    pages_equal = equal / compared if compared else 1.0
    print("all %d files: words at 10 pt %.4f (%d of %d), on their page %.4f, median per file at 10 pt %.4f, "
          "equal page counts %.4f (%d of %d)" % (compared, at10, totals[0], totals[2],
                                                  totals[1] / totals[2] if totals[2] else 1.0, median, pages_equal,
                                                  equal, compared))
    print("time per page: kelmo %.1f ms over %d pages (sanitized build when built so); LibreOffice %s" % (
        1000 * our_seconds / max(1, our_pages_all), our_pages_all,
        ", ".join("%s %.1f ms" % (k, 1000 * v / max(1, their_pages_all)) for k, v in their_seconds.items())
        + " (near zero when taken from the peer cache)"))
    print("pages where our text lines overprint more than LibreOffice's: %d" % len(over_pages))
    for line in over_pages:
        print("  " + line)
    for line in failures:
        print("FAIL: " + line)
    below = []
    for key, value in (("at 10", at10), ("median", median), ("pages equal", pages_equal)):
        if value + 1e-9 < FLOORS[key]:
            below.append("%s %.4f under its floor %.4f" % (key, value, FLOORS[key]))
    if len(over_pages) > OVERPRINT_CEILING:
        below.append("%d overprinting pages, more than %d" % (len(over_pages), OVERPRINT_CEILING))
    for line in below:
        print("FAIL: " + line)
    return 1 if below or failures else 0


if __name__ == "__main__":
    sys.exit(main())
