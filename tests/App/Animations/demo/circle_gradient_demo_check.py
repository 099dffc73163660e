"""circle_gradient_demo's frames: the share of each cell the picture shows
(pixels far from the white background) follows the mask's time. Shapes 0
to 2 reveal the picture from near nothing at time 0 to the whole cell at 1,
half way between: the top row (Out) from the centre, so its centre shows and
its corners do not, the bottom row (In) from the edges, the other way round.
Shape 3 draws the moving band alone: nothing at the ends, a band between.
Usage: circle_gradient_demo_check.py DEMO WORK"""

import os
import subprocess
import sys

from PIL import Image

DEMO, WORK = sys.argv[1:3]
W, H = 480, 360


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# Seconds 0, 1 and 2 are the sweep's times 0, 0.5 and 1.
subprocess.run([DEMO, "--png", WORK, "--at", "0", "1", "2"], check=True, timeout=120)
shares = []
for t in ("0.000", "1.000", "2.000"):
    image = Image.open(os.path.join(WORK, "frame-%s.png" % t)).convert("RGB")
    pixels = image.load()
    row = []
    for r in range(2):
        for c in range(4):
            x0, y0 = c * W // 4 + 12, r * H // 2 + 12
            x1, y1 = (c + 1) * W // 4 - 12, (r + 1) * H // 2 - 12
            shown = sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if sum(pixels[x, y]) < 3 * 200)
            row.append(shown / (((x1 - x0 + 1) // 2) * ((y1 - y0 + 1) // 2)))
    shares.append(row)
frames = [Image.open(os.path.join(WORK, "frame-%s.png" % t)).convert("RGB").load() for t in ("0.000", "1.000")]


def painted(pixels, x, y):
    return sum(pixels[x, y]) < 3 * 200


for cell in range(8):
    start, middle, end = (shares[k][cell] for k in range(3))
    shape, out = cell % 4, cell < 4
    where = "cell %d (shape %d, %s): shares %.2f %.2f %.2f" % (cell, shape, "out" if out else "in", start, middle, end)
    if shape == 3:
        if not (start < 0.02 and end < 0.02 and middle > 0.05):
            fail(where)
        continue
    if not (start < 0.2 and end > 0.8 and start < middle < end):
        fail(where)
    # Half way: the centre and a corner of the cell.
    x0, y0 = (cell % 4) * W // 4 + 8, (cell // 4) * H // 2 + 8
    cx, cy = x0 + (W // 4 - 16) // 2, y0 + (H // 2 - 16) // 2
    centre, corner = painted(frames[1], cx, cy), painted(frames[1], x0 + 3, y0 + 3)
    if (centre, corner) != ((True, False) if out else (False, True)):
        fail(where + "; half way the centre is %s and a corner %s" % (
            "shown" if centre else "hidden", "shown" if corner else "hidden"))
print("ok: " + " ".join("%.2f/%.2f/%.2f" % tuple(shares[k][c] for k in range(3)) for c in range(8)))
