"""The text slide frames lay out (kelmo dump F frames) against LibreOffice's
PDF of the same deck.

For every corpus PPTX that is neither encrypted nor fuzzed, LibreOffice's
PDF has a page per shown slide (hidden slides are left out) at the slide's
size in points, so the dump's points and the page's words share one frame.
Per slide holding frames with text: each frame's words (NFKC) are looked
for among the page's words lying in the frame's box (widened by 12 pt; a
turned frame's box turned about its centre), each page word used once.
For a found word of an unturned frame: its x within 1.5 pt of
LibreOffice's, and our baseline inside the vertical extent of its box.
Printed: per deck found/total words and the two position rates, then the
totals, which must stay at or above FLOORS (measured; they may only rise).
A deck LibreOffice does not convert (in time), or whose page count is not
its shown slide count, is listed and left out.

Usage: pptx_frames_libreoffice.py KELMO CORPUS WORKDIR
"""

import math
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import slide_frames  # noqa: E402

from lxml import etree  # noqa: E402

# Measured when they were set; they may only rise. The baseline share fell
# once, 0.908 to 0.888, when slide lines took their baseline at 5/6 of the
# line (interop.slide_baselines_libreoffice holds them to LibreOffice's
# within half a point): LibreOffice's word boxes reach 0.95 em above the
# baseline and 0.35 em below, so text drawn too high had passed, and lines
# that shrink-to-fit spaces too wide now show.
FLOORS = {"words": 0.96, "x 1.5": 0.849, "baseline": 0.893}
WIDEN = 12


def page_words(pdf):
    """Per page: (text, xMin, yMin, xMax, yMax) of every word."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = unicodedata.normalize("NFKC", "".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), float(w.get("ymin")), float(w.get("xmax")),
                              float(w.get("ymax"))))
        pages.append(words)
    return pages


def region(rect, rot):
    x, y, w, h = rect
    if rot % 360:
        # The box turned about its centre: its circumscribed square.
        side = math.hypot(w, h)
        x, y, w, h = x + w / 2 - side / 2, y + h / 2 - side / 2, side, side
    return x - WIDEN, y - WIDEN, x + w + WIDEN, y + h + WIDEN


def text_frames(frames):
    """(rect, rot, words) of every frame with words; a table's cells each."""
    out = []
    for frame in frames:
        if frame["kind"] == "table":
            for row in frame["rows"]:
                out.extend((c["rect"], 0.0, c["words"]) for c in row if c and c["words"])
        elif frame["words"]:
            out.append((frame["rect"], frame["rot"], frame["words"]))
    return out


def compare_slide(frames, words, totals):
    used = set()
    for rect, rot, ours in text_frames(frames):
        x0, y0, x1, y1 = region(rect, rot)
        for text, x, baseline in ours:
            text = unicodedata.normalize("NFKC", text)
            totals["words"][1] += 1
            best = None
            for k, (t, a, b, c, d) in enumerate(words):
                if k in used or t != text or not (x0 <= a <= x1 and y0 <= b <= y1):
                    continue
                score = abs(a - x) + abs((b + d) / 2 - baseline)
                if best is None or score < best[0]:
                    best = (score, k)
            if best is None:
                continue
            used.add(best[1])
            totals["words"][0] += 1
            if rot % 360:
                continue
            _, a, b, _, d = words[best[1]]
            totals["x 1.5"][0] += abs(a - x) <= 1.5
            totals["x 1.5"][1] += 1
            totals["baseline"][0] += b <= baseline <= d
            totals["baseline"][1] += 1


def main():
    kelmo, corpus, work = sys.argv[1:4]
    rows = [r for r in kelmo_check.rows(corpus) if r["format"] == "pptx" and r["encrypted"] != "yes"
            and "fuzzed" not in r["notes"]]
    paths = []
    for n, row in enumerate(rows):
        # Copies under names of their own: two corpus files may share a name.
        copy = os.path.join(work, "deck-%d.pptx" % n)
        with open(kelmo_check.file_path(corpus, row), "rb") as a, open(copy, "wb") as b:
            b.write(a.read())
        paths.append(copy)
    theirs = {}
    # In small batches: one deck that holds soffice up costs its batch only.
    for start in range(0, len(paths), 6):
        chunk = paths[start:start + 6]
        try:
            theirs.update(libreoffice.convert(chunk, "pdf", os.path.join(work, "lo"), timeout=400, missing_ok=True))
        except libreoffice.PeerFailure as error:
            print("left  decks %d-%d: %s" % (start, start + len(chunk) - 1, error))
    results = kelmo_check.batch(kelmo, [["dump", p, "frames"] for p in paths])
    grand = {k: [0, 0] for k in FLOORS}
    hard, decks = [], 0
    for row, path, result in zip(rows, paths, results):
        if result.returncode != 0:
            hard.append("%s: kelmo dump frames failed: %s" % (row["path"], result.stderr.decode(errors="replace")))
            continue
        slides = [s for s in _shown(result.stdout.decode("utf-8"))]
        pdf = theirs.get(path)
        if not pdf:
            print("left  %s: LibreOffice wrote no PDF" % row["path"])
            continue
        pages = page_words(pdf)
        if len(pages) != len(slides):
            print("left  %s: %d pages for %d shown slides" % (row["path"], len(pages), len(slides)))
            continue
        totals = {k: [0, 0] for k in FLOORS}
        for frames, words in zip(slides, pages):
            compare_slide(frames, words, totals)
        if not totals["words"][1]:
            continue
        decks += 1
        for k in FLOORS:
            grand[k][0] += totals[k][0]
            grand[k][1] += totals[k][1]
        print("deck  %-60s words %d/%d x1.5 %d/%d baseline %d/%d"
              % (row["path"], totals["words"][0], totals["words"][1], totals["x 1.5"][0], totals["x 1.5"][1],
                 totals["baseline"][0], totals["baseline"][1]))
    ok = decks > 0
    for k, floor in FLOORS.items():
        good, count = grand[k]
        rate = good / count if count else 0.0
        print("%-10s %.4f over %d (floor %.2f)" % (k, rate, count, floor))
        ok = ok and count > 0 and rate + 1e-9 >= floor
    for line in hard:
        print("FAIL " + line)
    print("%d decks compared" % decks)
    return 0 if ok and not hard else 1


def _shown(text):
    """The frames of each slide LibreOffice's PDF shows: hidden ones left out."""
    hidden = [line.endswith(" hidden") for line in text.splitlines() if line.startswith("slide ")]
    return [frames for frames, h in zip(slide_frames.frames(text), hidden) if not h]


if __name__ == "__main__":
    sys.exit(main())
