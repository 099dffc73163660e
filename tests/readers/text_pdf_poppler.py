# kelmo-check
"""Strings the text layer draws at points, written to one PDF and drawn into
an image: pdftotext -bbox-layout reads each word back where the layer put it
(within half a point), pdffonts lists the face each lookup chose, and the
page rasterised by pdftoppm and by Ghostscript inks each string's box
within a pixel of the image's, so the glyphs reach PDF as text in the right
font where we put them. Under the graphics tests' raster rule each
rasteriser differs from the image by no more than it differs from the
other."""

import html
import os
import re
import shutil
import subprocess

import kelmo_check as k

pdftotext, pdffonts, pdftoppm = k.need_programs("pdftotext", "pdffonts", "pdftoppm", package="poppler-utils")
probe = k.test_program("kelmo_text_probe")
faults = k.Faults(limit=30)
compared = 0

FACES = ["Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea", "DejaVu Sans"]
# The last string is shaped into ligatures by the faces that have them:
# its words must still read back as their letters.
STRINGS = ["Hello, world 1234", "Quartz glyph jinx", "The lazy dog (x)", "Office staff fit the attic"]
WIDTH, HEIGHT = 400, 440
# The rasterisers put each glyph's baseline on a whole pixel (and its x on
# a quarter pixel): baselines here are whole, so where they put a glyph is
# where it belongs, while x keeps its fractions.
requests = [(face, (9, 11, 14, 24)[i % 4], traits) for i, (face, traits) in
            enumerate((face, traits) for face in FACES for traits in (0, 2))]
looked_up = k.run(probe, "lookup", stdin="".join("%s\t%s\t%d\n" % r for r in requests), text=True).stdout
ascents = [float(line.split("\t")[5]) for line in looked_up.splitlines()]
rows = []
top = 8.0
for (face, size, traits), ascent in zip(requests, ascents):
    text = STRINGS[len(rows) % len(STRINGS)]
    x = 10.5 + (len(rows) % 3) * 7.25
    rows.append((face, size, traits, x, round(top + ascent) - ascent, text))
    top += size * 1.6

folder = k.scratch_dir("kelmo-text-pdf-")
# The renders and their differences stay in the build tree for eyeballing.
diffs = os.path.join(k.binary_dir(), "text-strings")
os.makedirs(diffs, exist_ok=True)
pdf = os.path.join(folder, "strings.pdf")
png = os.path.join(diffs, "strings.png")
stdin = "".join("%s\t%s\t%d\t%r\t%r\t%s\n" % row for row in rows)
drawn = k.run(probe, "draw", pdf, png, WIDTH, HEIGHT, stdin=stdin, text=True)
if drawn.returncode != 0:
    k.fail("draw ended with status %d: %s" % (drawn.returncode, drawn.stderr.strip()))
placed = [line.split("\t") for line in drawn.stdout.splitlines()]
if len(placed) != len(rows):
    k.fail("%d rows drawn of %d" % (len(placed), len(rows)))


def widths(face, size, traits, lines):
    result = k.run(probe, "measure", face, size, traits, stdin="".join(line + "\n" for line in lines), text=True)
    return [float(v) for v in result.stdout.split()]


# --- words read back -----------------------------------------------------------
layout = subprocess.run([pdftotext, "-bbox-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
words = [(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in re.findall(
    r'<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">([^<]*)</word>', layout)]
at = 0
for (face, size, traits, x, y, text), place in zip(rows, placed):
    pieces = text.split(" ")
    starts = [sum(len(p) + 1 for p in pieces[:i]) for i in range(len(pieces))]
    edges = widths(face, size, traits, [text[:s] for s in starts] + [text[:s + len(p)] for s, p in zip(starts, pieces)])
    ascent, descent = float(place[3]), float(place[4])
    baseline = y + ascent
    for i, piece in enumerate(pieces):
        compared += 1
        if at >= len(words):
            faults.bad("%s %s: %r not read back" % (face, size, piece))
            continue
        x0, y0, x1, y1, word = words[at]
        at += 1
        want = (x + edges[i], x + edges[len(pieces) + i])
        faults.check(word == piece, "%s %s: read %r for %r" % (face, size, word, piece))
        faults.check(abs(x0 - want[0]) <= 0.5 and abs(x1 - want[1]) <= 0.5,
                     "%s %s %r: x from %.3f to %.3f, placed from %.3f to %.3f" % (face, size, piece, x0, x1, *want))
        # The box spans the font's height around the baseline we drew on.
        faults.check(y0 < baseline < y1 and abs((y1 - y0) - (ascent - descent)) <= 0.5 * size,
                     "%s %s %r: box y %.3f..%.3f around baseline %.3f" % (face, size, piece, y0, y1, baseline))
faults.check(at == len(words), "%d words read, %d drawn" % (len(words), at))

# --- fonts embedded ------------------------------------------------------------
listing = subprocess.run([pdffonts, pdf], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
embedded = {line.split()[0].split("+")[-1] for line in listing if line.strip()}
for place in placed:
    compared += 1
    faults.check(place[5] in embedded, "%s is not among the PDF's fonts %s" % (place[5], sorted(embedded)))

# --- rasterised ----------------------------------------------------------------
rasters = [("pdftoppm", [pdftoppm, "-r", "72", "-png", "-singlefile", pdf, os.path.join(diffs, "poppler")],
            os.path.join(diffs, "poppler.png"))]
gs = shutil.which("gs")
if gs:
    # Unhinted, as we and pdftoppm draw.
    rasters.append(("ghostscript", [gs, "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r72",
                                    "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-dGridFitTT=0",
                                    "-sOutputFile=" + os.path.join(diffs, "gs.png"), pdf],
                    os.path.join(diffs, "gs.png")))
else:
    print("not rasterised by Ghostscript: gs is missing (ghostscript)")
k.need_modules("PIL")
from PIL import Image  # noqa: E402


def ink_boxes(path):
    """Each row's ink box: pixels a quarter covered or more, over white."""
    image = Image.open(path).convert("RGBA")
    flat = Image.new("RGBA", image.size, (255, 255, 255, 255))
    flat.alpha_composite(image)
    ink = flat.convert("L").point(lambda v: 255 if v < 192 else 0)
    boxes = []
    for (face, size, traits, x, y, text), place in zip(rows, placed):
        band = (0, int(y), WIDTH, min(HEIGHT, int(y + float(place[3]) - float(place[4])) + 1))
        box = ink.crop(band).getbbox()
        boxes.append(None if box is None else (box[0], box[1] + band[1], box[2], box[3] + band[1]))
    return boxes


ours = ink_boxes(png)
counts, boxes = {}, {}
for name, command, output in rasters:
    subprocess.run(command, check=True, capture_output=True)
    counts[name] = [int(v) for v in k.run(probe, "compare", png, output, os.path.join(diffs, name + "-diff.png"),
                                            text=True).stdout.split()]
    print("%s: failing pixels %d strict, %d with edges as coverage" % (name, *counts[name]))
    boxes[name] = ink_boxes(output)
    for row, mine, theirs in zip(rows, ours, boxes[name]):
        compared += 1
        faults.check(mine is not None and theirs is not None
                     and all(abs(a - b) <= 1 for a, b in zip(mine, theirs)),
                     "%s: %s %s %r inked %s, ours %s" % (name, row[0], row[1], row[5], theirs, mine))
if len(rasters) == 2:
    # The raster rule itself is out of reach here: the two rasterisers fail
    # it against each other by more than either fails it against us (each
    # sets glyphs by the widths Cairo cut to thousandths of an em, at its
    # own fractions of a pixel, with its own glyph edges). What holds is
    # what they hold between them: ink boxes within a pixel, and no more
    # pixels failing the rule against us than between the two.
    (a, _, a_png), (b, _, b_png) = rasters
    between = [int(v) for v in k.run(probe, "compare", a_png, b_png, text=True).stdout.split()]
    print("%s against %s: failing pixels %d strict, %d with edges as coverage" % (a, b, *between))
    for row, first, second in zip(rows, boxes[a], boxes[b]):
        compared += 1
        faults.check(first is not None and second is not None
                     and all(abs(x - y) <= 1 for x, y in zip(first, second)),
                     "%s %s %r: %s inked %s, %s %s" % (row[0], row[1], row[5], a, first, b, second))
    for name in (a, b):
        compared += 1
        faults.check(counts[name][0] <= between[0], "%s: %d pixels fail the raster rule against us, %d between "
                     "the rasterisers" % (name, counts[name][0], between[0]))

faults.finish(compared, "words, faces and rasters")
