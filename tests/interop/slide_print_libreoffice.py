"""The presentation editor's printout (kelmo convert DECK OUT.pdf --handout 2,
the drawing of the editor's Print and PDF export) against LibreOffice's PDF
of the same decks: a seven-slide deck (a corpus deck less three slides,
through kelmo edit) and a one-slide deck.

- pages (pdfinfo): four for seven slides, one for one;
- each slide's place on our page (two a page: margins of 2 % of the
  page's height, the slides centred across), cut out of pdftoppm's page,
  against LibreOffice's page of that slide scaled to it: the image
  difference of slides_drawn_libreoffice.py (a 3 x 3 box blur, the share
  of pixels whose largest channel differs by more than 40) under CEILING;
  the place of a slide the page does not hold (the fourth page's lower
  half, the one-slide page's) is white;
- pdftotext of our PDF holds every word `kelmo text --json` gives for the
  slides' shapes (the slides are drawn as vectors, their text is text);
- a deck of no slides writes nothing (status 1); --handout other than 2,
  with a PNG OUT or a word-processing IN is a usage error (status 2).

LibreOffice converts each deck once.

Usage: slide_print_libreoffice.py KELMO CORPUS WORKDIR
"""

import json
import os
import re
import shutil
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
from slides_drawn_libreoffice import blurred  # noqa: E402

import numpy  # noqa: E402
from PIL import Image  # noqa: E402

CEILING = 0.03
DPI = 36
DECKS = [
    # (name, corpus deck, slides deleted through kelmo edit, slides, pages)
    ("seven", "poi/slideshow/layouts.pptx", [10, 7, 5], 7, 4),
    ("one", "poi/slideshow/templatePPTWithOnlyOneText.pptx", [], 1, 1),
]


def run(cmd, timeout=600):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)


def pdf_info(path):
    out = run(["pdfinfo", path]).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", out).group(1))
    size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", out)
    return pages, float(size.group(1)), float(size.group(2))


def pages_as_images(pdf, stem):
    subprocess.run(["pdftoppm", "-r", str(DPI), "-png", pdf, stem], capture_output=True, timeout=600)
    found = [f for f in os.listdir(os.path.dirname(stem)) if f.startswith(os.path.basename(stem) + "-")]
    return [os.path.join(os.path.dirname(stem), f) for f in sorted(found, key=lambda f: int(f.rsplit("-", 1)[1][:-4]))]


def slot(page_w, page_h, ratio, i):
    """The place of slide i (0 or 1) on a page, in points."""
    m = page_h * 0.02
    h = (page_h - 3 * m) / 2
    w = h * ratio
    if w > page_w - 2 * m:
        w = page_w - 2 * m
        h = w / ratio
    return ((page_w - w) / 2, m + i * (h + m), w, h)


def words_of(text):
    return {unicodedata.normalize("NFKC", w) for w in text.split() if w.strip()}


def main():
    kelmo, corpus, work = sys.argv[1:4]
    failures = []
    decks = []
    for name, source, deleted, slides, pages in DECKS:
        deck = os.path.join(work, name + ".pptx")
        if deleted:
            edit = [kelmo, "edit", os.path.join(corpus, source), "-o", deck]
            for s in deleted:
                edit += ["-e", "delete-slide %d" % s]
            done = run(edit)
            if done.returncode != 0:
                failures.append("%s: kelmo edit failed: %s" % (name, done.stderr.strip()))
                continue
        else:
            shutil.copyfile(os.path.join(corpus, source), deck)
        decks.append((name, deck, slides, pages))
    theirs = libreoffice.convert([d[1] for d in decks], "pdf", os.path.join(work, "lo"), timeout=400)
    worst = 0.0
    for name, deck, slides, pages in decks:
        ours = os.path.join(work, name + "-ours.pdf")
        done = run([kelmo, "convert", deck, ours, "--handout", "2"])
        if done.returncode != 0:
            failures.append("%s: kelmo convert --handout 2 failed: %s" % (name, done.stderr.strip()))
            continue
        count, page_w, page_h = pdf_info(ours)
        lo_count, slide_w, slide_h = pdf_info(theirs[deck])
        print("%s: %d slides, our pages %d (%g x %g), LibreOffice's %d" % (name, slides, count, page_w, page_h,
                                                                          lo_count))
        if count != pages or lo_count != slides:
            failures.append("%s: %d pages for %d slides (LibreOffice %d), not %d" % (name, count, slides,
                                                                                   lo_count, pages))
            continue
        ours_pages = pages_as_images(ours, os.path.join(work, name + "-o"))
        lo_pages = pages_as_images(theirs[deck], os.path.join(work, name + "-lo"))
        scale = DPI / 72.0
        for index in range(pages * 2):
            page = Image.open(ours_pages[index // 2]).convert("RGB")
            x, y, w, h = [v * scale for v in slot(page_w, page_h, slide_w / slide_h, index % 2)]
            # One pixel in from the edges: the shadow meets the slide there.
            box = (int(round(x)) + 1, int(round(y)) + 1, int(round(x + w)) - 1, int(round(y + h)) - 1)
            area = page.crop(box)
            if index >= slides:
                ink = (numpy.asarray(area, dtype=numpy.int16) < 250).any(axis=2).mean()
                print("  page %d, lower place: ink %.4f" % (index // 2 + 1, ink))
                if ink > 0:
                    failures.append("%s: page %d's lower half is not empty (%.4f)" % (name, index // 2 + 1, ink))
                continue
            cut = os.path.join(work, "%s-cut-%d.png" % (name, index))
            area.save(cut)
            o = blurred(cut)
            t = blurred(lo_pages[index], (o.shape[1], o.shape[0]))
            diff = float((numpy.abs(o - t).max(axis=2) > 40).mean())
            worst = max(worst, diff)
            print("  slide %d on page %d: difference %.4f" % (index + 1, index // 2 + 1, diff))
            if diff >= CEILING:
                failures.append("%s: slide %d differs from LibreOffice's by %.4f" % (name, index + 1, diff))
        # Every slide's words are text in our PDF.
        ours_words = words_of(run(["pdftotext", ours, "-"]).stdout)
        listed = json.loads(run([kelmo, "text", "--json", deck]).stdout)
        wanted = set()
        for s in listed["slides"]:
            for shape in s.get("shapes", []):
                for paragraph in shape.get("paragraphs", []):
                    wanted |= words_of(paragraph)
        missing = sorted(wanted - ours_words)
        print("  words: %d of %d in pdftotext's text" % (len(wanted) - len(missing), len(wanted)))
        if not wanted or missing:
            failures.append("%s: words not in our PDF's text: %s" % (name, " ".join(missing[:20]) or "none listed"))
    # No slides: status 1 and nothing written.
    empty = os.path.join(work, "empty.pptx")
    made = run([kelmo, "edit", "--new", "pptx", "-o", empty, "-e", "delete-slide 1"])
    listed = json.loads(run([kelmo, "text", "--json", empty]).stdout or "{}") if made.returncode == 0 else {}
    if listed.get("slides") != []:
        failures.append("no deck of no slides made: %s" % made.stderr.strip())
    else:
        out = os.path.join(work, "empty.pdf")
        done = run([kelmo, "convert", empty, out, "--handout", "2"])
        print("no slides: status %d, %s" % (done.returncode, done.stderr.strip()))
        if done.returncode != 1 or os.path.exists(out):
            failures.append("a deck of no slides: status %d, written %s" % (done.returncode, os.path.exists(out)))
    # Usage: a count other than 2, a PNG OUT, a word-processing IN.
    source = decks[0][1] if decks else empty
    for args in (["--handout", "3"], ["--handout"], ["--handout", "-1"]):
        done = run([kelmo, "convert", source, os.path.join(work, "u.pdf")] + args)
        if done.returncode != 2:
            failures.append("convert %s: status %d, not 2" % (" ".join(args), done.returncode))
    for other in (os.path.join(work, "u.png"),):
        done = run([kelmo, "convert", source, other, "--handout", "2"])
        if done.returncode != 2:
            failures.append("--handout 2 with %s: status %d, not 2" % (other, done.returncode))
    document = os.path.join(corpus, "poi/document/52288.docx")
    done = run([kelmo, "convert", document, os.path.join(work, "u.pdf"), "--handout", "2"])
    if done.returncode != 2:
        failures.append("--handout 2 of a DOCX: status %d, not 2" % done.returncode)
    print("worst slide difference %.4f (ceiling %.2f)" % (worst, CEILING))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
