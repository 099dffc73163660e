# kelmo-check
"""Word wrapping against a plain Pango layout of the same width: the first
300 distinct paragraphs of the corpus's DOCX files (as python-docx reads
them, tabs and line breaks as spaces) wrapped within 200 pt in four faces
break into lines of the same lengths (UTF-16 units, trailing spaces with
their line) as a Pango layout at 72 dpi, unhinted, with unrounded glyph
positions, wrapping by word and then by character, under the project's font
configuration. Paragraphs holding characters a face lacks are left out:
Pango draws those from another face, the layer from the face asked for.
Spaces ending a paragraph are cut off first: Pango counts them into its last
line's width, where the layer lets them hang past the edge as it does the
spaces ending every other line."""

import subprocess

import kelmo_check as k

k.need_modules("docx", "fontTools")
import docx  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)

FACES = [("Liberation Sans", 12), ("Liberation Serif", 12), ("Carlito", 11), ("DejaVu Sans", 10)]
WIDTH = 200

paragraphs, seen = [], set()
for path, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)[:2000].rstrip(" ")
        if text.strip() and text not in seen:
            seen.add(text)
            paragraphs.append(text)
    if len(paragraphs) >= 300:
        break
paragraphs = paragraphs[:300]
if not paragraphs:
    k.skip("no DOCX paragraphs in the corpus")

looked_up = k.run(probe, "lookup", stdin="".join("%s\t%s\t0\n" % face for face in FACES), text=True).stdout
files = [line.split("\t")[2] for line in looked_up.splitlines()]
if len(files) != len(FACES):
    k.fail("%d faces looked up of %d" % (len(files), len(FACES)))

compared = 0
for (family, size), path in zip(FACES, files):
    cmap = TTFont(path, lazy=True).getBestCmap()
    covered = [p for p in paragraphs if all(ord(c) in cmap or c == " " for c in p)]
    text = "".join(p + "\n" for p in covered)
    ours = k.run(probe, "wrap", family, size, WIDTH, stdin=text, text=True).stdout.splitlines()
    # Pango's font map keeps fontconfig's patterns to the end.
    theirs = k.run(probe, "pango-wrap", family, size, WIDTH, stdin=text, text=True,
                   env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
    if not (len(ours) == len(theirs) == len(covered)):
        k.fail("%s: %d and %d wrapped paragraphs of %d" % (family, len(ours), len(theirs), len(covered)))
    same = 0
    for paragraph, a, b in zip(covered, ours, theirs):
        compared += 1
        same += faults.check(a == b, "%s %s pt %r: lines of %s, Pango %s" % (family, size, paragraph[:60], a, b))
    print("%s %s pt: %d of %d paragraphs wrap as Pango's (%d left out)"
          % (family, size, same, len(covered), len(paragraphs) - len(covered)))

faults.finish(compared, "wrapped paragraphs")
