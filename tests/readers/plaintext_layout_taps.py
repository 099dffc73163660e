# kelmo-check
"""Taps on plain text through `kelmo dump FILE layout --at X,Y`: over the
first 60 paragraphs of the real texts (plaintext_texts.py) laid out at
width 320, zoom 1.5 in the project's fonts, a grid of taps each places a
caret; a tap at that caret's point places the same caret (paragraph,
block, index, character index, point): the caret a tap gives is where its
character is drawn, and it taps back to itself. Taps past the last line
land at the end of the last paragraph."""

import os
import re

import kelmo_check as kc
import plaintext_texts

work = kc.scratch_dir()
faults = kc.Faults(limit=30)
texts = plaintext_texts.paragraphs()[:60]
if not texts:
    kc.skip("no real texts on this machine")
source = os.path.join(work, "paragraphs.txt")
plaintext_texts.write_paragraphs(source, texts)
AT = re.compile(r"^at (\S+),(\S+) (?:none|paragraph (\d+) block (\d+) index (\d+) char (\d+) caret (\S+),(\S+))(?: cell \S+)?$")


def taps(points):
    args = ["dump", source, "layout", "--width", "320", "--scale", "1.5"]
    for x, y in points:
        args += ["--at", "%s,%s" % (x, y)]
    out = kc.run_kelmo(*args, text=True)
    if out.returncode != 0:
        kc.fail("kelmo dump layout --at: " + out.stderr.strip())
    height = None
    placed = []
    for line in out.stdout.splitlines():
        if line.startswith("content height "):
            height = float(line.split()[2])
        m = AT.match(line)
        if m:
            placed.append(m.groups()[2:])
    if len(placed) != len(points):
        kc.fail("%d taps answered of %d" % (len(placed), len(points)))
    return height, placed


height, _ = taps([])
grid = [(x, y) for y in range(0, int(height) + 40, 7) for x in range(-10, 340, 23)]
_, first = taps(grid)
carets = [(float(p[4]), float(p[5])) for p in first if p[0] is not None]
_, second = taps(carets)
again = iter(second)
for point, placed in zip(grid, first):
    if placed[0] is None:
        faults.bad("a tap at %s,%s placed no caret" % point)
        continue
    back = next(again)
    faults.check(back == placed, "tap at %s,%s: %s; at its caret: %s" % (point[0], point[1], placed, back))
cases = []
for args, status in [(["--scale", "0"], 1), (["--scale", "nan"], 1), (["--scale", "-1"], 1), (["--width"], 2),
                     (["--width", "wide"], 2), (["--at", "3"], 2), (["--width", "-40"], 0), (["--width", "0"], 0),
                     (["--scale", "1e6", "--fixed-metrics"], 0)]:
    run = kc.run_kelmo("dump", source, "layout", *args, text=True)
    faults.check(run.returncode == status and (status != 1 or len(run.stderr.strip().splitlines()) == 1),
                 "layout %s: status %d, %r" % (" ".join(args), run.returncode, run.stderr.strip()[:200]))
corpus = kc.corpus_dir()
docx = [p for p in kc.files(corpus, "docx")][:1] if kc.available(corpus) else []
# A DOCX gets the page layout, not the plain-text one.
for _, path in docx:
    run = kc.run_kelmo("dump", path, "layout", text=True)
    faults.check(run.returncode == 0 and run.stdout.startswith("pages ") and "\npage 1 " in run.stdout,
                 "layout of a DOCX: %d %r" % (run.returncode, run.stderr.strip()))
last = first[-1]
faults.check(last[0] == str(len(texts) - 1) and int(last[3]) == plaintext_texts.utf16_length(texts[-1]),
             "a tap below the text: %s" % (last,))
print("%d taps over %d paragraphs, content height %s" % (len(grid), len(texts), height))
faults.finish(len(grid), "taps")
