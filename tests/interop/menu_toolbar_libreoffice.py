"""menu_toolbar_libreoffice.py KELMO WORK: see menu_toolbar_libreoffice.sh."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import menu_bench as mb  # noqa: E402

import docx  # noqa: E402

KELMO, WORK = sys.argv[1:3]
SOURCE = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus", "generated", "gen-docx-pydocx-sections.docx")
TARGET, WORD = "Right aligned.", "Right"
problems = []


def reading(path):
    return [(p.text, str(p.alignment), [(r.text, bool(r.bold)) for r in p.runs]) for p in docx.Document(path).paragraphs]


source = reading(SOURCE)
hit = [i for i, p in enumerate(source) if p[0] == TARGET][0]
# The caret starts at the text's start; each paragraph's mark is one step.
offset = sum(len(p[0]) + 1 for p in source[:hit])
places = mb.Places(mb.run(KELMO, SOURCE, None, "toolbar", []))


def choose(parent, row, rows):
    """Taps PARENT and lifts on sub-item ROW of its vertical pop-up of ROWS:
    the pop-up stands 10 + 40 x ROWS + 10 over the bar, its rows 40 high
    after a 5-point band (touches count by height only)."""
    x, y = places.points["item " + parent]
    top = places.bar[1] - 10 - (40 * rows + 10)
    return [places.tap("item " + parent), "wait 0.2", "render " + os.path.join(WORK, parent + ".png"),
            places.pane(x, top + 5 + 40 * row + 20), "wait 0.5"]


saved = os.path.join(WORK, "saved.docx")
steps = ["key Right"] * offset + ["key Shift+Right"] * len(WORD)
steps += choose("Style", 0, 3) + choose("Align", 1, 4) + ["key Control+s"]
lines = mb.run(KELMO, SOURCE, saved, "toolbar", steps)
if "saved" not in lines:
    problems.append("not saved: %s" % lines[-3:])
got = reading(saved)
if len(got) != len(source):
    problems.append("%d paragraphs saved, %d in the source" % (len(got), len(source)))
for i, (a, b) in enumerate(zip(source, got)):
    if i == hit:
        continue
    if a != b:
        problems.append("paragraph %d changed: %s -> %s" % (i, a, b))
if hit < len(got):
    text, alignment, runs = got[hit]
    bold = "".join(t for t, b in runs if b)
    plain = "".join(t for t, b in runs if not b)
    if text != TARGET or not alignment.startswith("CENTER") or bold != WORD or plain != TARGET[len(WORD):]:
        problems.append("the target paragraph reads %s" % (got[hit],))
# LibreOffice's text of both is one text.
outputs = libreoffice.convert([SOURCE, saved], "txt", os.path.join(WORK, "txt"))
texts = []
for path in (SOURCE, saved):
    out = outputs.get(os.path.abspath(path))
    texts.append(open(out, encoding="utf-8-sig").read() if out else None)
if None in texts or texts[0] != texts[1]:
    problems.append("LibreOffice's texts differ: %s" % [t[:80] if t else t for t in texts])
for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("ok: \"%s\" bold and its paragraph centred, everything else as it was" % WORD)
