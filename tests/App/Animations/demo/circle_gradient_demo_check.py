"""circle_gradient_demo's frames: in each of the eight cells the share of
the cell the picture shows (pixels far from the white background) moves
with the mask's time: the opening row's grows from near nothing at time 0
to the whole cell at time 1, the closing row's shrinks the other way, and
half way each lies between. Usage: circle_gradient_demo_check.py DEMO WORK"""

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
for cell in range(8):
    start, middle, end = (shares[k][cell] for k in range(3))
    opening = cell < 4
    first, last = (start, end) if opening else (end, start)
    if not (first < 0.2 and last > 0.8 and min(start, end) < middle < max(start, end)):
        fail("cell %d (shape %d, %s): shares %.2f %.2f %.2f" % (cell, cell % 4, "opening" if opening else "closing",
                                                                start, middle, end))
print("ok: " + " ".join("%.2f/%.2f/%.2f" % tuple(shares[k][c] for k in range(3)) for c in range(8)))
