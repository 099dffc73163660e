# kelmo-check
"""Pixel probes of the enhanced metafile seeds (fuzz/make_emf_seeds.py)
drawn by `kelmo convert` at 99 x 99, where one unit is one pixel: the fill
of shapes, the rows and mirroring of bitmaps, a bitmap whose source
transform is all zeros drawing nothing while the shapes after it keep their
place, and a rectangle drawn between a 1/16 and a left-multiplied 16 world
transform at its own size. An output named in another case ("shapes.Png")
is the same picture."""

import kelmo_check as kc
kc.need_modules("PIL")
import os
from PIL import Image

SEEDS = os.path.join(kc.source_dir(), "..", "fuzz", "seeds", "fuzz_emf")
RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)
CLEAR = None
PROBES = {
    # The red brush fills the rectangle and the ellipse; the green pen is
    # one pixel wide, so the middle is the brush's.
    "shapes": [((25, 20), RED), ((70, 25), RED), ((97, 2), CLEAR)],
    # A bottom-up 2 x 2 bitmap upright in 0..20; a 24-bit one turned upside
    # down by its negative height in 20..40; a 1-bit one mirrored by its
    # negative width in 60..80; nothing where the all-zero source transform
    # stood; the rectangle after it at its own place.
    "bitmaps": [((5, 15), RED), ((15, 15), BLUE), ((5, 5), GREEN), ((15, 5), WHITE),
                ((25, 5), BLUE), ((35, 5), GREEN), ((25, 15), RED), ((35, 15), WHITE),
                ((65, 25), WHITE), ((75, 25), BLACK), ((65, 35), BLACK), ((75, 35), WHITE),
                ((10, 50), CLEAR), ((10, 75), BLACK), ((5, 75), CLEAR)],
    # The rectangle of 60..80 after the undoing transform: its outline at
    # 60, nothing inside, nothing at 16 times its place.
    "transforms": [((60, 70), BLACK), ((70, 70), CLEAR), ((62, 62), CLEAR)],
}

work = kc.scratch_dir("kelmo-emf-pixels-")
names = sorted(PROBES)
jobs = [["convert", os.path.join(SEEDS, name + ".emf"), os.path.join(work, name + ".png"), "--size", "99x99"]
        for name in names]
jobs.append(["convert", os.path.join(SEEDS, "shapes.emf"), os.path.join(work, "shapes-case.Png"), "--size", "99x99"])
results = kc.batch(kc.kelmo(), jobs)
faults = 0
cased = results.pop()
if cased.returncode != 0:
    print("shapes.Png: convert ended %d: %s" % (cased.returncode, cased.stderr[-200:]))
    faults += 1
probes = 0
for name, result in zip(names, results):
    if result.returncode != 0:
        print("%s: convert ended %d: %s" % (name, result.returncode, result.stderr[-200:]))
        faults += 1
        continue
    image = Image.open(os.path.join(work, name + ".png")).convert("RGBA")
    for (x, y), want in PROBES[name]:
        probes += 1
        r, g, b, a = image.getpixel((x, y))
        # An outline of one pixel on a whole unit covers two pixels by half.
        if want is CLEAR:
            ok = a < 16
        else:
            ok = a > 100 and all(abs(c - w) < 40 for c, w in zip((r, g, b), want))
        if not ok:
            print("%s: pixel %d,%d is %s, not %s" % (name, x, y, (r, g, b, a), "clear" if want is None else want))
            faults += 1
if cased.returncode == 0:
    with open(os.path.join(work, "shapes-case.Png"), "rb") as a, open(os.path.join(work, "shapes.png"), "rb") as b:
        if a.read() != b.read():
            print("shapes.Png differs from shapes.png")
            faults += 1
print("%d probes" % probes)
kc.compared(len(names), "seeds", faults)
