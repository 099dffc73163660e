# kelmo-check
"""One-line drawing against an independent text renderer: pango-view at 72
dpi, unhinted, with unhinted metrics, under the project's font
configuration and with unrounded glyph positions (--subpixel-positions;
without it every advance is rounded to a whole pixel), renders 50 strings
(the first distinct paragraphs of the corpus's DOCX files, cut at 40
characters) in six faces, regular and bold,
at sizes 9 to 24; the layer draws each from the same baseline (pango-view
puts it on the whole pixel at or below its margin plus the ascent) into an
image context. Each string's ink box
agrees within a pixel, and the two images match by the graphics tests'
raster rule.
This checks our font set-up and shaping against Pango's, not Pango."""

import math
import os
import subprocess

import kelmo_check as k

k.need_modules("docx", "PIL")
import docx  # noqa: E402
from PIL import Image  # noqa: E402

pango_view = k.need_programs("pango-view", package="pango1.0-tools")
probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)

FACES = ["Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito", "Caladea", "DejaVu Sans"]
SIZES = [9, 11, 12, 14, 24]
MARGIN = 10
COUNT = 50

strings, seen = [], set()
for path, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)[:40].strip()
        if text and text not in seen:
            seen.add(text)
            strings.append(text)
    if len(strings) >= COUNT:
        break
strings = strings[:COUNT]
if not strings:
    k.skip("no DOCX paragraphs in the corpus")

folder = k.scratch_dir("kelmo-text-render-")
rows, renders = [], []
for i, text in enumerate(strings):
    family, traits, size = FACES[i % len(FACES)], (0, 2)[(i // len(FACES)) % 2], SIZES[i % len(SIZES)]
    output = os.path.join(folder, "pango-%d.png" % i)
    subprocess.run([pango_view, "--dpi=72", "--hinting=none", "--hint-metrics=off", "--subpixel-positions",
                    "--margin=%d" % MARGIN,
                    "--background=transparent", "--foreground=#000000", "-q", "-o", output,
                    "--font=%s%s %s" % (family, " Bold" if traits else "", size), "--text=" + text],
                   check=True, capture_output=True)
    renders.append(Image.open(output).convert("RGBA"))
    rows.append((family, size, traits, text))

# The renders stacked into one image; ours drawn into one of the same size.
width = max(r.size[0] for r in renders)
height = sum(r.size[1] for r in renders)
theirs = Image.new("RGBA", (width, height), (0, 0, 0, 0))
tops, top = [], 0
for render in renders:
    theirs.paste(render, (0, top))
    tops.append(top)
    top += render.size[1]
diffs = os.path.join(k.binary_dir(), "text-strings")
os.makedirs(diffs, exist_ok=True)
theirs_path, ours_path = os.path.join(diffs, "pango-view.png"), os.path.join(diffs, "pango-ours.png")
theirs.save(theirs_path)
# pango-view puts a layout's first baseline on the whole pixel at or below
# the margin plus the font's ascent (the same ascent as ours, from the same
# file): ours is drawn from that baseline.
looked_up = k.run(probe, "lookup", stdin="".join("%s\t%s\t%d\n" % (f, s, t) for f, s, t, _ in rows),
                  text=True).stdout.splitlines()
if len(looked_up) != len(rows):
    k.fail("%d fonts looked up of %d" % (len(looked_up), len(rows)))
baselines = [math.ceil(MARGIN + float(line.split("\t")[5]) - 1e-6) for line in looked_up]
stdin = "".join("%s\t%s\t%d\t%d\t%d\t%s\tbaseline\n" % (f, s, t, MARGIN, y + b, text)
                for (f, s, t, text), y, b in zip(rows, tops, baselines))
drawn = k.run(probe, "draw", os.path.join(folder, "ours.pdf"), ours_path, width, height, stdin=stdin, text=True)
if drawn.returncode != 0:
    k.fail("draw ended with status %d: %s" % (drawn.returncode, drawn.stderr.strip()))
ours = Image.open(ours_path).convert("RGBA")

compared = 0
for (family, size, traits, text), render, y in zip(rows, renders, tops):
    band = (0, y, width, y + render.size[1])
    # Pixels a quarter covered or more.
    mine = ours.crop(band).getchannel("A").point(lambda v: 255 if v >= 64 else 0).getbbox()
    other = theirs.crop(band).getchannel("A").point(lambda v: 255 if v >= 64 else 0).getbbox()
    compared += 1
    faults.check(mine is not None and other is not None and all(abs(a - b) <= 1 for a, b in zip(mine, other)),
                 "%s traits %d %s pt %r: inked %s, pango-view %s" % (family, traits, size, text, mine, other))

counts = [int(v) for v in
          k.run(probe, "compare", ours_path, theirs_path, os.path.join(diffs, "pango-diff.png"), text=True).stdout.split()]
print("failing pixels: %d strict, %d with edges as coverage" % tuple(counts))
compared += 1
faults.check(counts[0] == 0, "%d pixels fail the raster rule (%d with edges as coverage); the differences are in %s"
             % (counts[0], counts[1], os.path.join(diffs, "pango-diff.png")))
faults.finish(compared, "strings")
