"""fill_panel_deck_workbook_libreoffice.py KELMO WORK CORPUS: see
fill_panel_deck_workbook_libreoffice.sh."""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import fill_fixture as fx  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
HEADLESS = dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0")
# (deck, shape, swatch, shade)
DECK_PICKS = [("poi/slideshow/prProps.pptx", 1, 9, 2), ("poi/slideshow/prProps.pptx", 0, 14, 0),
              ("poi/slideshow/prProps.pptx", 2, fx.NO_FILL, 0), ("poi/slideshow/38256.ppt", 2, 4, 1)]
# (workbook, swatch, shade) on B2:C3
CELL_PICKS = [("poi/openxml4j/sample.xlsx", 3, 2), ("poi/openxml4j/sample.xlsx", 15, 0),
              ("poi/spreadsheet/12561-1.xls", 11, 3)]
problems = []


def steps_for(index, shade):
    page, x, y = fx.pane_point(index, shade)
    return "drag-pane 280 200 40 200\n" * page + "tap-pane %d %d\n" % (x, y)


def view(source, out, args, steps):
    run = subprocess.run([KELMO, "view", source, "-o", out] + args, input=steps, capture_output=True, text=True,
                         env=HEADLESS)
    if run.returncode != 0 or not os.path.exists(out):
        problems.append("%s: kelmo view ended %d (%s)" % (out, run.returncode, run.stderr[-200:]))
        return False
    return True


def shape_fills(odp):
    """draw:fill and draw:fill-color of each drawn shape's graphic style on
    the first page, in drawing order."""
    with zipfile.ZipFile(odp) as z:
        root = etree.fromstring(z.read("content.xml"))
    styles = {}
    for style in root.iter("{%s}style" % STYLE):
        props = style.find("{%s}graphic-properties" % STYLE)
        if props is not None:
            styles[style.get("{%s}name" % STYLE)] = (props.get("{%s}fill" % DRAW), props.get("{%s}fill-color" % DRAW))
    page = next(root.iter("{%s}page" % DRAW))
    fills = []
    for element in page.iter():
        if element.tag in ("{%s}custom-shape" % DRAW, "{%s}rect" % DRAW, "{%s}frame" % DRAW):
            fills.append(styles.get(element.get("{%s}style-name" % DRAW), (None, None)))
    return fills


# Decks: the source and each saved pick through LibreOffice's ODP.
sources = sorted({os.path.join(CORPUS, deck) for deck, _, _, _ in DECK_PICKS})
saved = []
for n, (deck, shape, index, shade) in enumerate(DECK_PICKS):
    out = os.path.join(WORK, "pick%d%s" % (n, os.path.splitext(deck)[1]))
    view(os.path.join(CORPUS, deck), out, ["--panel", "fill", "--object", str(shape)],
         steps_for(index, shade) + "key Control+s\n")
    saved.append(out)
outputs = libreoffice.convert(sources + [s for s in saved if os.path.exists(s)], "odp", os.path.join(WORK, "odp"))
for n, (deck, shape, index, shade) in enumerate(DECK_PICKS):
    before = shape_fills(outputs[os.path.abspath(os.path.join(CORPUS, deck))])
    odp = outputs.get(os.path.abspath(saved[n]))
    if not odp:
        problems.append("pick %d: no ODP" % n)
        continue
    fills = shape_fills(odp)
    if len(fills) != len(before) or shape >= len(fills):
        problems.append("pick %d: %d shapes against %d" % (n, len(fills), len(before)))
        continue
    if index == fx.NO_FILL:
        want, got = ("none",), (fills[shape][0],)
    else:
        want = ("solid", "#%06x" % (fx.shade(index, shade) >> 8))
        got = (fills[shape][0], (fills[shape][1] or "").lower())
    if got != want:
        problems.append("pick %d (%s): LibreOffice reads shape %d as %s, want %s" % (n, deck, shape, got, want))
    for other in range(len(fills)):
        if other != shape and fills[other] != before[other]:
            problems.append("pick %d: shape %d changed from %s to %s" % (n, other, before[other], fills[other]))

# Workbooks: CellBackColor through UNO, B2:C3 the shade, around as before.
cell_saved = []
for n, (book, index, shade) in enumerate(CELL_PICKS):
    out = os.path.join(WORK, "cells%d%s" % (n, os.path.splitext(book)[1]))
    view(os.path.join(CORPUS, book), out, ["--panel", "fill-color"],
         "select 1 1 2 2\n" + steps_for(index, shade) + "key Control+s\n")
    cell_saved.append(out)


def back_colours(office, path):
    doc = office.load(path)
    try:
        sheet = doc.Sheets.getByIndex(0)
        return {(c, r): sheet.getCellByPosition(c, r).CellBackColor for c in range(5) for r in range(6)}
    finally:
        doc.close(True)


with libreoffice.Session() as office:
    for n, (book, index, shade) in enumerate(CELL_PICKS):
        if not os.path.exists(cell_saved[n]):
            continue
        before = back_colours(office, os.path.join(CORPUS, book))
        after = back_colours(office, cell_saved[n])
        want = fx.shade(index, shade) >> 8
        for place, colour in sorted(after.items()):
            inside = 1 <= place[0] <= 2 and 1 <= place[1] <= 2
            if inside and colour != want:
                problems.append("cells %d (%s): %s has CellBackColor %06X, want %06X" % (
                    n, book, place, colour & 0xFFFFFF, want))
            elif not inside and colour != before[place]:
                problems.append("cells %d (%s): %s changed to %X" % (n, book, place, colour))

for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("fill panels: %d deck picks read back by LibreOffice's ODP, %d cell picks through UNO"
      % (len(DECK_PICKS), len(CELL_PICKS)))
