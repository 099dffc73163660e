# kelmo-check
"""Paragraph shadings as kelmo draws them: the fixture's 38 patterns on
three pages (see shading_fixture.py) converted to PNG at 72 dpi; each
pctN paragraph's mean colour over whole tiles is N % foreground over
background within 1/64 of the range; clear shows the background, solid
the foreground, nil nothing; a shading without w:color draws its pattern
in black (the automatic foreground), one without w:fill its tiles over
the page; every stripe and cross tile equals the generator's tile in the
two colours."""

import os

import kelmo_check as kc
import shading_fixture as fx

kc.need_modules("numpy", "PIL")
import numpy
from PIL import Image

problems = []
compared = 0
tiles = fx.tiles()

with kc.scratch() as work:
    docx = os.path.join(work, "shadings.docx")
    fx.write_docx(docx)
    result = kc.run_kelmo("convert", "--dpi", "72", docx, os.path.join(work, "page%d.png"))
    if result.returncode != 0:
        kc.fail("kelmo convert: %s" % result.stderr.decode(errors="replace").strip())
    for page, (variant, has_fore, has_back) in enumerate(fx.VARIANTS):
        path = os.path.join(work, "page%d.png" % (page + 1))
        if not os.path.exists(path):
            kc.fail("no page %d was drawn" % (page + 1))
        image = numpy.asarray(Image.open(path).convert("RGB")).astype(int)
        fore = fx.FORE if has_fore else fx.AUTOMATIC_FORE
        back = fx.BACK if has_back else None
        for index, name in enumerate(fx.PATTERNS):
            what = "%s, %s" % (name, variant)
            box = fx.region(image, index, numpy)
            compared += 1
            if name == "nil" or (name == "clear" and not back):
                if box is not None:
                    problems.append("%s: painted %s" % (what, box))
                continue
            if box is None:
                problems.append("%s: nothing painted" % what)
                continue
            y0, x0, y1, x1 = fx.whole_tiles(box)
            if y1 - y0 < 8 or x1 - x0 < 8 * 40:
                problems.append("%s: painted only %s" % (what, box))
                continue
            area = image[y0:y1, x0:x1]
            mean = area.reshape(-1, 3).mean(axis=0)
            solid = {"clear": back, "solid": fore}.get(name)
            if solid is not None:
                if (numpy.abs(area - numpy.array(solid)) > 1).any():
                    problems.append("%s: not flat %s (mean %s)" % (what, solid, mean.round(1)))
                continue
            under = numpy.array(back if back else fx.WHITE, dtype=float)
            over = numpy.array(fore, dtype=float)
            if name.startswith("pct"):
                want = under + (over - under) * fx.expected_share(name)
                if (numpy.abs(mean - want) > numpy.abs(over - under) / 64 + 1e-9).any():
                    problems.append("%s: mean %s, want %s" % (what, mean.round(2), want.round(2)))
                continue
            # Stripes and crosses: every whole tile equals the generator's.
            rows = tiles[name]
            want = numpy.array([[over if rows[y][x] == '#' else under for x in range(8)] for y in range(8)])
            for ty in range(y0, y1, 8):
                for tx in range(x0, x1, 8):
                    if (numpy.abs(image[ty:ty + 8, tx:tx + 8] - want) > 1).any():
                        problems.append("%s: the tile at %d,%d differs" % (what, tx, ty))
                        break
                else:
                    continue
                break

for line in problems[:20]:
    print(line)
kc.compared(compared, "shaded paragraphs", len(problems))
