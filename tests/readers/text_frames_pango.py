# kelmo-check
"""Rectangle frames against a plain Pango layout of the same width: the
first 200 distinct paragraphs of the corpus's DOCX files with at least 40
characters (as python-docx reads them, tabs and line breaks as spaces)
laid in frames 432 pt wide in four faces at three sizes break into lines of
the same UTF-16 lengths as one Pango layout of the same text, font and
width (with the layer's one rule over Pango's breaks: a slash inside a word
does not end a line). This pins the frame filler, which lays each line from its own
start, to Pango's own line breaking."""

import kelmo_check as k

k.need_modules("docx")
import docx  # noqa: E402

probe = k.test_program("kelmo_text_probe")
corpus = k.corpus()
faults = k.Faults(limit=40)

FACES = ["Liberation Serif", "Liberation Sans", "Carlito", "Caladea"]
SIZES = [9, 12, 24]
WIDTH = 432

paragraphs, seen = [], set()
for path, full in k.files(corpus, "docx"):
    try:
        texts = [p.text for p in docx.Document(full).paragraphs]
    except Exception:
        continue
    for text in texts:
        text = "".join(" " if c in "\t\r\n\x0b\x0c" else c for c in text)[:2000]
        if len(text) >= 40 and text not in seen:
            seen.add(text)
            paragraphs.append(text)
    if len(paragraphs) >= 200:
        break
paragraphs = paragraphs[:200]
if not paragraphs:
    k.skip("no DOCX paragraphs in the corpus")

text = "".join(p + "\n" for p in paragraphs)
compared = 0
for family in FACES:
    for size in SIZES:
        ours = k.run(probe, "frame-wrap", family, size, WIDTH, stdin=text, text=True,
                     env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
        theirs = k.run(probe, "pango-wrap", family, size, WIDTH, "slashes", stdin=text, text=True,
                       env={"ASAN_OPTIONS": "detect_leaks=0"}).stdout.splitlines()
        if not (len(ours) == len(theirs) == len(paragraphs)):
            k.fail("%s %s: %d and %d laid paragraphs of %d" % (family, size, len(ours), len(theirs), len(paragraphs)))
        same = 0
        for paragraph, a, b in zip(paragraphs, ours, theirs):
            compared += 1
            same += faults.check(a == b, "%s %s pt %r: frame lines %s, Pango %s" % (family, size, paragraph[:60], a, b))
        print("%s %s pt: %d of %d paragraphs break as Pango's" % (family, size, same, len(paragraphs)))

faults.finish(compared, "framed paragraphs")
