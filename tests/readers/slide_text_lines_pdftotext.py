"""Slide text lines: kelmo convert of a corpus PPT to PDF, read back with
pdftotext -bbox. Slide 2 of bug58718_008558.ppt holds one-line paragraphs
of 24 and 20 pt (lines at 90 %, 20 hundredths of a line before each) and
names indented by a tab in paragraphs whose first line starts left of the
text's indent. The drawn words must show:
- a tab in a hanging first line stopping at the text's indent: each "Vice"
  (a tabbed line) starts where the names above it start;
- lines of 1.2 em: from one name to the next, two paragraphs each 0.9 x
  1.2 times its largest size high with 0.2 x 1.2 times it before it.
"""
# kelmo-check

import os
import unicodedata

import kelmo_check

kelmo_check.need_programs("pdftotext", package="poppler-utils")
kelmo_check.need_modules("lxml")
from lxml import etree  # noqa: E402

DECK = "poi/slideshow/bug58718_008558.ppt"
corpus = kelmo_check.corpus(DECK)
work = kelmo_check.scratch_dir()
pdf = os.path.join(work, "deck.pdf")
result = kelmo_check.run_kelmo("convert", os.path.join(corpus, DECK), pdf)
if result.returncode != 0:
    kelmo_check.fail("kelmo convert: " + result.stderr.decode(errors="replace").strip())
html = kelmo_check.run("pdftotext", "-bbox", "-f", "2", "-l", "2", pdf, "-").stdout
root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
words = [(unicodedata.normalize("NFKC", "".join(w.itertext())).strip(), float(w.get("xmin")),
          float(w.get("ymax"))) for w in root.iter("word")]
problems = []
compared = 0

# The tabbed lines start where the name lines do.
names = [x for t, x, _ in words if t in ("Langdon", "Kenneth", "P.K.", "Kerry", "Bernard", "Patrick")]
tabbed = [x for t, x, _ in words if t in ("Vice", "Senior", "Director,", "UT") and x < 150]
if len(names) < 5 or len(tabbed) < 5:
    kelmo_check.fail("slide 2's names or tabbed lines not found: %r" % words[:40])
for x in tabbed:
    compared += 1
    if abs(x - names[0]) > 1.0:
        problems.append("a tabbed line starts at x %.1f, the names at %.1f" % (x, names[0]))

# From one name to the next: a name's paragraph (24 pt) and a tabbed one
# (20 pt, but the first tabbed line's tab is of 24 pt, as the records'
# character runs give it), each a line of 0.9 x 1.2 times its largest size
# with 0.2 x 1.2 times it before, whatever the face's ascent and descent.
# The first five names (the last paragraphs' runs are of other sizes).
tops = [y for t, x, y in words if t in ("Langdon", "Kenneth", "P.K.", "Kerry", "Bernard")]
if len(tops) != 5:
    kelmo_check.fail("slide 2's first five names not found: %r" % tops)
for n, (a, b) in enumerate(zip(tops, tops[1:])):
    want = (0.9 + 0.2) * 1.2 * (24 + (24 if n == 0 else 20))
    compared += 1
    if abs((b - a) - want) > 1.0:
        problems.append("%.2f pt from name %d to the next, %.2f expected" % (b - a, n + 1, want))
for p in problems:
    print(p)
kelmo_check.compared(compared, "line positions", len(problems))
