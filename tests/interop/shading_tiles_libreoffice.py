"""shading_tiles_libreoffice.py KELMO WORK: see shading_tiles_libreoffice.sh."""
import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import shading_fixture as fx  # noqa: E402

import numpy  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK = sys.argv[1:3]
docx = os.path.join(WORK, "shadings.docx")
fx.write_docx(docx)
ours = os.path.join(WORK, "ours1.png")
run = subprocess.run([KELMO, "convert", "--dpi", "72", "--page", "1", docx, ours], capture_output=True, text=True,
                     env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0:
    print("FAIL: kelmo convert: " + run.stderr.strip())
    sys.exit(1)
pdf = libreoffice.convert([docx], "pdf", WORK).get(os.path.abspath(docx))
if not pdf:
    print("FAIL: LibreOffice made no PDF")
    sys.exit(1)
subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", pdf, os.path.join(WORK, "theirs")], check=True)
theirs = sorted(glob.glob(os.path.join(WORK, "theirs*.png")))[0]
a = numpy.asarray(Image.open(ours).convert("RGB")).astype(float)
b = numpy.asarray(Image.open(theirs).convert("RGB")).astype(float)
problems = []
compared = 0
notes = []
for index, name in enumerate(fx.PATTERNS):
    if not (name.startswith("pct") or name in ("clear", "solid")):
        continue
    box_a = fx.region(a, index, numpy)
    box_b = fx.region(b, index, numpy)
    if box_a is None or box_b is None:
        problems.append("%s: painted by %s only" % (name, "us" if box_b is None else "LibreOffice"))
        continue
    y0, x0, y1, x1 = fx.whole_tiles(box_a)
    mine = a[y0:y1, x0:x1].reshape(-1, 3).mean(axis=0)
    # LibreOffice's own box, its inner part (its edges may be anti-aliased).
    by0, bx0, by1, bx1 = box_b
    peer = b[by0 + 2:by1 - 2, bx0 + 2:bx1 - 2].reshape(-1, 3).mean(axis=0)
    compared += 1
    worst = numpy.abs(mine - peer).max() / 255
    notes.append("%s %.1f%%" % (name, worst * 100))
    if worst > 0.03:
        problems.append("%s: ours %s, LibreOffice's %s" % (name, mine.round(1), peer.round(1)))
print("differences: " + ", ".join(notes))
for line in problems:
    print("FAIL: " + line)
if problems or compared == 0:
    sys.exit(1)
print("shadings: %d pct, clear and solid paragraphs within 3 %% of LibreOffice's" % compared)
