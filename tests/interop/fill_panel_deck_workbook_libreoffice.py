"""fill_panel_deck_workbook_libreoffice.py KELMO WORK CORPUS: see
fill_panel_deck_workbook_libreoffice.sh."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import fill_fixture as fx  # noqa: E402
import libreoffice  # noqa: E402
from odf_fills import shape_fills  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
HEADLESS = dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0")
# (deck, shape, swatch, shade)
DECK_PICKS = [("poi/slideshow/prProps.pptx", 1, 9, 2), ("poi/slideshow/prProps.pptx", 0, 14, 0),
              ("poi/slideshow/prProps.pptx", 2, fx.NO_FILL, 0), ("poi/slideshow/38256.ppt", 2, 4, 1)]
# (workbook, swatch, shade) on B2:C3
CELL_PICKS = [("poi/openxml4j/sample.xlsx", 3, 2), ("poi/openxml4j/sample.xlsx", 15, 0),
              ("poi/spreadsheet/12561-1.xls", 11, 3)]
# (workbook, sheet shape, swatch, shade): shapes read from the file
SHAPE_PICKS = [("poi/spreadsheet/56514.xlsx", 0, 9, 2), ("poi/spreadsheet/56514.xlsx", 3, fx.NO_FILL, 0),
               ("poi/spreadsheet/57826.xlsx", 0, 3, 1)]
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


def deck_fills(odp):
    """The first slide's drawn shapes' fills, in drawing order."""
    return shape_fills(odp, ("custom-shape", "rect", "frame"), first_page=True)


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
    before = deck_fills(outputs[os.path.abspath(os.path.join(CORPUS, deck))])
    odp = outputs.get(os.path.abspath(saved[n]))
    if not odp:
        problems.append("pick %d: no ODP" % n)
        continue
    fills = deck_fills(odp)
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


shape_saved = []
for n, (book, shape, index, shade) in enumerate(SHAPE_PICKS):
    out = os.path.join(WORK, "shape%d.xlsx" % n)
    view(os.path.join(CORPUS, book), out, ["--panel", "fill", "--object", str(shape)],
         steps_for(index, shade) + "key Control+s\n")
    shape_saved.append(out)


# The same saves through LibreOffice's ODS: the graphic styles' fills (the
# shapes in the sheet's order), one of them the pick's, the rest the
# source's.
book_sources = sorted({os.path.join(CORPUS, book) for book, _, _, _ in SHAPE_PICKS})
ods = libreoffice.convert(book_sources + [s for s in shape_saved if os.path.exists(s)], "ods",
                          os.path.join(WORK, "ods"))
SHEET_SHAPES = ("custom-shape", "rect", "ellipse", "line", "frame")
for n, (book, shape, index, shade) in enumerate(SHAPE_PICKS):
    source, saved_ods = ods.get(os.path.abspath(os.path.join(CORPUS, book))), ods.get(os.path.abspath(shape_saved[n]))
    if not source or not saved_ods:
        problems.append("shape %d (%s): no ODS" % (n, book))
        continue
    before, after = shape_fills(source, SHEET_SHAPES), shape_fills(saved_ods, SHEET_SHAPES)
    want = ("none", None) if index == fx.NO_FILL else ("solid", "#%06x" % (fx.shade(index, shade) >> 8))
    changed = [i for i in range(min(len(before), len(after)))
               if (after[i][0], (after[i][1] or "").lower() or None) != (before[i][0], (before[i][1] or "").lower() or None)]
    got = [(after[i][0], (after[i][1] or "").lower() if after[i][0] == "solid" else None) for i in changed]
    if len(before) != len(after) or got != [want]:
        problems.append("shape %d (%s): the ODS's fills changed at %s to %s, want one changed to %s" % (
            n, book, changed, got, want))


def shape_looks(office, path):
    """(fill style, fill colour) of each shape on the first sheet's draw page."""
    doc = office.load(path)
    try:
        page = doc.Sheets.getByIndex(0).DrawPage
        looks = []
        for i in range(page.getCount()):
            shape = page.getByIndex(i)
            style = shape.FillStyle.value if hasattr(shape, "FillStyle") else None
            looks.append((style, shape.FillColor if style == "SOLID" else None))
        return looks
    finally:
        doc.close(True)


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

    # Sheet shapes: the pick's FillStyle and FillColor, the others as before.
    for n, (book, shape, index, shade) in enumerate(SHAPE_PICKS):
        if not os.path.exists(shape_saved[n]):
            continue
        before = shape_looks(office, os.path.join(CORPUS, book))
        after = shape_looks(office, shape_saved[n])
        want = ("NONE", None) if index == fx.NO_FILL else ("SOLID", fx.shade(index, shade) >> 8)
        if len(after) != len(before) or shape >= len(after):
            problems.append("shape %d (%s): %d shapes against %d" % (n, book, len(after), len(before)))
            continue
        if after[shape] != want:
            problems.append("shape %d (%s): LibreOffice reads object %d as %s, want %s" % (
                n, book, shape, after[shape], want))
        for other in range(len(after)):
            if other != shape and after[other] != before[other]:
                problems.append("shape %d (%s): object %d changed from %s to %s" % (
                    n, book, other, before[other], after[other]))

for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("fill panels: %d deck picks read back by LibreOffice's ODP, %d cell picks through UNO, %d sheet shape "
      "picks through UNO and the ODS" % (len(DECK_PICKS), len(CELL_PICKS), len(SHAPE_PICKS)))
