"""LibreOffice's render of a file whose floating items were moved, resized
and turned by touches, against its render of the file before (PDF, page 1
rasterised by pdftoppm -r 96). For each changed item the pixels that differ
(per channel by more than 32, within the union of its old and expected
boxes grown by 10 px) have a bounding box whose IoU with the union of those
two boxes is at least 0.95, and the item's own colour fills a box whose IoU
with the expected box is at least 0.95 (for the turned one, the box of the
turned rectangle). The item nobody touched renders as before within 32.

Usage: frames_docx_libreoffice.py FRAMESTESTS WORK"""
import os
import subprocess
import sys

import numpy
from PIL import Image

import libreoffice

DPI = 96
GROW = 10
# Inches (left, top, width, height) before and after, and each item's colour.
ITEMS = [
    ("moved shape", (1, 1, 2, 1), (2, 1.5, 2, 1), (0xCC, 0x33, 0x33)),
    ("resized picture", (1, 3, 2, 1.5), (1, 3, 3, 2), (0x1A, 0x99, 0x33)),
    ("turned shape", (4.5, 1, 2, 1), (5, 0.5, 1, 2), (0xE0, 0xA0, 0x20)),
]
UNTOUCHED = [("VML shape", (0.5, 7, 2, 1))]


def pixels(box):
    return tuple(round(v * DPI) for v in box)


def union(a, b):
    x0, y0 = min(a[0], b[0]), min(a[1], b[1])
    x1, y1 = max(a[0] + a[2], b[0] + b[2]), max(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0)


def iou(a, b):
    ix = max(0, min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]))
    iy = max(0, min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]))
    inter = ix * iy
    total = a[2] * a[3] + b[2] * b[3] - inter
    return inter / total if total else 0


def bbox(mask, offset=(0, 0)):
    ys, xs = numpy.nonzero(mask)
    if len(xs) == 0:
        return None
    return (int(xs.min()) + offset[0], int(ys.min()) + offset[1], int(xs.max() - xs.min() + 1),
            int(ys.max() - ys.min() + 1))


def render(pdf, prefix):
    # As PPM: a PNG's pixels, without compressing the page only to read it.
    subprocess.run(["pdftoppm", "-r", str(DPI), "-f", "1", "-l", "1", "-singlefile", pdf, prefix],
                   check=True, capture_output=True)
    return numpy.asarray(Image.open(prefix + ".ppm").convert("RGB")).astype(int)


def main(frames, work):
    env = dict(os.environ, KELMO_FRAMES_OUTPUT=work)
    p = subprocess.run([frames, "--gtest_filter=FrameDocument.*"], env=env, capture_output=True, text=True)
    if p.returncode != 0 or "[  PASSED  ]" not in p.stdout:
        sys.stdout.write(p.stdout + p.stderr)
        print("FAIL: FrameDocument.* did not pass")
        return 1
    before, after = os.path.join(work, "before.docx"), os.path.join(work, "after.docx")
    pdfs = libreoffice.convert([before, after], "pdf", os.path.join(work, "lo"))
    old = render(pdfs[os.path.abspath(before)], os.path.join(work, "before"))
    new = render(pdfs[os.path.abspath(after)], os.path.join(work, "after"))
    if old.shape != new.shape:
        print("FAIL: the pages differ in size: %r %r" % (old.shape, new.shape))
        return 1
    differs = (numpy.abs(new - old) > 32).any(axis=2)
    faults, compared = 0, 0
    for what, was, expected, colour in ITEMS:
        was, expected = pixels(was), pixels(expected)
        region = union(was, expected)
        x0, y0 = max(0, region[0] - GROW), max(0, region[1] - GROW)
        x1, y1 = region[0] + region[2] + GROW, region[1] + region[3] + GROW
        box = bbox(differs[y0:y1, x0:x1], (x0, y0))
        score = iou(box, region) if box else 0
        compared += 1
        if score < 0.95:
            faults += 1
            print("FAIL: %s: changed pixels %r against %r (IoU %.3f)" % (what, box, region, score))
        inked = (numpy.abs(new[y0:y1, x0:x1] - numpy.array(colour)) <= 40).all(axis=2)
        box = bbox(inked, (x0, y0))
        score = iou(box, expected) if box else 0
        compared += 1
        if score < 0.95:
            faults += 1
            print("FAIL: %s: its colour fills %r against %r (IoU %.3f)" % (what, box, expected, score))
        else:
            print("%s: IoU %.3f" % (what, score))
    for what, place in UNTOUCHED:
        x, y, w, h = pixels(place)
        x0, y0 = max(0, x - GROW), max(0, y - GROW)
        compared += 1
        if differs[y0:y + h + GROW, x0:x + w + GROW].any():
            faults += 1
            print("FAIL: %s renders differently" % what)
    print("%d boxes compared" % compared)
    if faults:
        print("FAIL: %d of %d boxes differ" % (faults, compared))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
