#!/usr/bin/python3
"""PDF files that kelmo convert writes for 20 corpus documents, loaded in
the web view as the viewer loads PDF (kelmo_web_render --pdf): the page
count is pdfinfo's, the content height the sum of the pages' heights scaled
to the width plus an 8-point gap between pages, and each page drawn in the
view agrees with poppler's own Cairo rendering (pdftocairo -scale-to-x W):
the first page within a mean of 1.5 levels a channel, the later ones (which
begin at a fraction of a pixel) within 3 in 4 x 4 blocks. Exits 77 without kelmo,
kelmo_web_render, poppler-utils, PIL or the corpus."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

BINARY = os.environ.get("KELMO_BINARY_DIR", "")
RENDER = os.path.join(BINARY, "tests", "kelmo_web_render")
KELMO = os.environ.get("KELMO", os.path.join(BINARY, "tools", "kelmo", "kelmo"))
CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus")
WIDTH = 400
GAP = 8
WANTED = 20


def page_sizes(pdf, count):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", str(count), pdf], capture_output=True, text=True).stdout
    sizes = [(float(w), float(h)) for w, h in re.findall(r"Page +\d+ size: +([\d.]+) x ([\d.]+)", info)]
    pages = int(re.search(r"^Pages: +(\d+)", info, re.M).group(1))
    return pages, sizes


def blocks(image, k=4):
    rows, cols = image.shape[0] // k * k, image.shape[1] // k * k
    return image[:rows, :cols].reshape(rows // k, k, cols // k, k, 3).mean(axis=(1, 3))


def main():
    for program in ("pdfinfo", "pdftocairo"):
        if not shutil.which(program):
            print("SKIP: %s is not installed (poppler-utils)" % program)
            return 77
    if not os.access(RENDER, os.X_OK) or not os.access(KELMO, os.X_OK):
        print("SKIP: kelmo or kelmo_web_render is not built")
        return 77
    manifest = os.path.join(CORPUS, "MANIFEST.tsv")
    if not os.path.exists(manifest):
        print("SKIP: the corpus is absent")
        return 77
    candidates = []
    with open(manifest, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split("\t")))
            if row.get("encrypted") == "no" and row.get("format") in ("docx", "doc", "pptx", "ppt") \
                    and "fuzz" not in row["path"].lower() and int(row.get("size") or 0) < 400000:
                candidates.append(row["path"])
    candidates.sort()
    failures = []
    checked = pages_compared = 0
    with tempfile.TemporaryDirectory() as work:
        for path in candidates:
            if checked == WANTED:
                break
            pdf = os.path.join(work, "doc%d.pdf" % checked)
            done = subprocess.run([KELMO, "convert", os.path.join(CORPUS, path), pdf], capture_output=True,
                                  timeout=300)
            if done.returncode != 0 or not os.path.exists(pdf):
                continue
            checked += 1
            pages, sizes = page_sizes(pdf, 6)
            out = os.path.join(work, "view%d" % checked)
            os.mkdir(out)
            shown = subprocess.run([RENDER, "--pdf", pdf, str(WIDTH), out, "6000"], capture_output=True, text=True,
                                   timeout=300)
            if shown.returncode != 0:
                failures.append("%s: the web view did not load its PDF: %s" % (path, shown.stderr.strip()))
                continue
            m = re.match(r"pages (\d+) height ([\d.]+)", shown.stdout)
            ours_pages, ours_height = int(m.group(1)), float(m.group(2))
            if ours_pages != pages:
                failures.append("%s: %d pages, pdfinfo %d" % (path, ours_pages, pages))
                continue
            all_sizes = page_sizes(pdf, pages)[1]
            expected = sum(h * WIDTH / w for w, h in all_sizes) + GAP * (pages - 1)
            if abs(ours_height - expected) > 0.5:
                failures.append("%s: content height %.2f, the formula gives %.2f" % (path, ours_height, expected))
            content = np.asarray(Image.open(os.path.join(out, "content.png")).convert("RGB")).astype(int)
            top = 0.0
            for index, (w, h) in enumerate(sizes):
                scaled = h * WIDTH / w
                if top + scaled > content.shape[0]:
                    break
                base = os.path.join(work, "theirs")
                subprocess.run(["pdftocairo", "-png", "-r", "72", "-scale-to-x", str(WIDTH), "-scale-to-y", "-1",
                                "-f", str(index + 1), "-l", str(index + 1), "-singlefile", pdf, base], check=True,
                               capture_output=True)
                theirs = np.asarray(Image.open(base + ".png").convert("RGB")).astype(int)
                rows = min(theirs.shape[0], int(scaled) - 1)
                cols = min(theirs.shape[1], content.shape[1])
                start = int(round(top))
                ours, peer = content[start:start + rows, :cols], theirs[:rows, :cols]
                # Pages after the first begin at a fraction of a pixel, so a
                # rule's row falls differently: they are compared in 4 x 4
                # blocks; the first, which starts on a pixel, pixel by pixel.
                mean = np.abs(ours - peer).mean() if index == 0 else np.abs(blocks(ours) - blocks(peer)).mean()
                pages_compared += 1
                if mean > (1.5 if index == 0 else 3.0):
                    failures.append("%s page %d: mean difference %.2f from pdftocairo" % (path, index + 1, mean))
                top += scaled + GAP
    for failure in failures:
        print("FAIL: " + failure)
    if checked < WANTED:
        print("FAIL: only %d corpus documents converted to PDF" % checked)
        return 1
    if failures:
        return 1
    print("ok: %d converted documents, %d pages compared with pdftocairo; page counts and heights agree"
          % (checked, pages_compared))
    return 0


if __name__ == "__main__":
    sys.exit(main())
