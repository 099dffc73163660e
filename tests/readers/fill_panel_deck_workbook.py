# kelmo-check
"""The fill panels of the control bench on a deck and a workbook, headless.
`kelmo view F.pptx -o OUT --panel fill --object N` binds the slide on
show's shape N; a tap on a swatch of the pane and Control+S: lxml reads
the shape's p:spPr/a:solidFill/a:srgbClr/@val as the shade's RRGGBB
(worked out here from the swatch table, truncated), no a:alpha for the
opaque picks, a:noFill for "No Fill", and every other shape's XML as the
source's; one Control+Z before the save gives the shape's source XML
back. `kelmo view F.xlsx --panel fill-color` with B2:C3 selected fills
those cells: openpyxl reads patternType "solid" and fgColor "FF" + RRGGBB
there and nothing new elsewhere; Control+Z takes the fill back. On an XLS,
xlrd's formatting_info reads the solid pattern in the shade's colour on
B2:C3 only. A
read-only deck, an object past the slide's last and a cell panel on a
deck are refused with one message and change nothing; a pick on a sheet's
text box read from the file is written into its own xdr:spPr, nothing else
of the package changing."""

import os
import zipfile

import kelmo_check as kc
import fill_fixture as fx

kc.need_modules("lxml", "openpyxl", "xlrd")
import openpyxl
import xlrd
from lxml import etree

NS = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
DECK = "poi/slideshow/prProps.pptx"
BOOK = "poi/openxml4j/sample.xlsx"
OLD_BOOK = "poi/spreadsheet/12561-1.xls"
# A workbook with a text box on its first sheet.
DRAWN_BOOK = "poi/spreadsheet/57826.xlsx"
corpus = kc.corpus(DECK, BOOK, OLD_BOOK, DRAWN_BOOK)
HEADLESS = {"DISPLAY": "", "ASAN_OPTIONS": "detect_leaks=0"}


def shapes(path):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    return root.findall("./p:cSld/p:spTree/p:sp", NS)


def steps_for(index, shade):
    page, x, y = fx.pane_point(index, shade)
    return "".join("drag-pane 280 200 40 200\n" for _ in range(page)) + "tap-pane %d %d\n" % (x, y)


def view(source, out, *args, steps=""):
    extra = ["-o", out] if out else []
    return kc.run_kelmo("view", source, *extra, *args, stdin=steps.encode(), env=HEADLESS, text=False)


problems = []
count = 0
with kc.scratch() as work:
    deck = os.path.join(corpus, DECK)
    original = [etree.tostring(s) for s in shapes(deck)]
    picks = [(1, i, 0) for i in range(len(fx.SWATCHES))]
    picks += [(0, bar, shade) for bar in (0, 3, 8) for shade in (1, 2, 3)]
    picks += [(2, fx.NO_FILL, 0)]
    for n, (shape, index, shade) in enumerate(picks):
        out = os.path.join(work, "pick%d.pptx" % n)
        what = "deck shape %d, swatch %d shade %d" % (shape, index, shade)
        run = view(deck, out, "--panel", "fill", "--object", shape,
                   steps=steps_for(index, shade) + "key Control+s\n")
        count += 1
        if run.returncode != 0 or not os.path.exists(out):
            problems.append("%s: kelmo view ended %d: %s" % (what, run.returncode, run.stderr[-300:]))
            continue
        saved = shapes(out)
        if len(saved) != len(original):
            problems.append("%s: %d shapes saved" % (what, len(saved)))
            continue
        for other, element in enumerate(saved):
            if other != shape and etree.tostring(element) != original[other]:
                problems.append("%s: shape %d changed too" % (what, other))
        problems += ["%s: %s" % (what, p) for p in fx.fill_problems(saved[shape].find("p:spPr", NS), index, shade)]

    # One Control+Z before the save: the shape's source XML; Control+Shift+Z
    # after it: the pick again.
    for keys, want in (("key Control+z\n", None), ("key Control+z\nkey Control+Shift+z\n", fx.shade(3, 1))):
        undone = os.path.join(work, "undone.pptx")
        run = view(deck, undone, "--panel", "fill", "--object", "1",
                   steps=steps_for(3, 1) + keys + "key Control+s\n")
        count += 1
        saved = [etree.tostring(s) for s in shapes(undone)] if run.returncode == 0 else None
        if saved is None:
            problems.append("undo: kelmo view ended %d" % run.returncode)
        elif want is None and saved != original:
            problems.append("undo: the shapes differ from the source's")
        elif want is not None and shapes(undone)[1].xpath("p:spPr/a:solidFill/a:srgbClr/@val", namespaces=NS) \
                != ["%06X" % (want >> 8)]:
            problems.append("redo: the pick is not back")

    # Refusals: a read-only deck (no -o), an object past the last, the
    # cells' colour screen on a deck.
    run = view(deck, None, "--panel", "fill", "--object", "1", steps=steps_for(3, 1))
    count += 1
    said = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0 or said.count("refused:") != 1 or "fill " in said.replace("refused:", ""):
        problems.append("read-only deck: ended %d, said %r" % (run.returncode, said[-300:]))
    run = view(deck, os.path.join(work, "none.pptx"), "--panel", "fill", "--object", "9")
    count += 1
    if run.returncode != 2 or b"no drawing object 9" not in run.stderr:
        problems.append("object 9 of 3: ended %d, %r" % (run.returncode, run.stderr[-200:]))
    run = view(deck, os.path.join(work, "cells.pptx"), "--panel", "fill-color", steps=steps_for(3, 1))
    count += 1
    said = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0 or said.count("refused:") != 1:
        problems.append("fill-color on a deck: ended %d, said %r" % (run.returncode, said[-300:]))

    # The workbook: the colour screen fills the selected cells B2:C3.
    book = os.path.join(corpus, BOOK)
    before = openpyxl.load_workbook(book).worksheets[0]
    selected = {"B2", "C2", "B3", "C3"}
    for index, shade in ((3, 2), (15, 0), (fx.NO_FILL, 0)):
        out = os.path.join(work, "cells%d.xlsx" % index)
        run = view(book, out, "--panel", "fill-color", steps="select 1 1 2 2\n" + steps_for(index, shade)
                   + "key Control+s\n")
        count += 1
        what = "cells swatch %d shade %d" % (index, shade)
        if run.returncode != 0 or not os.path.exists(out):
            problems.append("%s: kelmo view ended %d: %s" % (what, run.returncode, run.stderr[-300:]))
            continue
        sheet = openpyxl.load_workbook(out).worksheets[0]
        for row in range(1, 12):
            for col in range(1, 6):
                cell = sheet.cell(row, col)
                was = before.cell(row, col).fill
                if cell.coordinate in selected and index != fx.NO_FILL:
                    want = "FF%06X" % (fx.shade(index, shade) >> 8)
                    if cell.fill.patternType != "solid" or cell.fill.fgColor.rgb != want:
                        problems.append("%s: %s is %s %s, want solid %s" % (
                            what, cell.coordinate, cell.fill.patternType, cell.fill.fgColor.rgb, want))
                elif cell.coordinate in selected:
                    if cell.fill.patternType not in (None, "none"):
                        problems.append("%s: %s still has a %s fill" % (what, cell.coordinate, cell.fill.patternType))
                elif (cell.fill.patternType, cell.fill.fgColor.rgb) != (was.patternType, was.fgColor.rgb):
                    problems.append("%s: %s changed too" % (what, cell.coordinate))
    undone = os.path.join(work, "cells-undone.xlsx")
    run = view(book, undone, "--panel", "fill-color", steps="select 1 1 2 2\n" + steps_for(3, 2)
               + "key Control+z\nkey Control+s\n")
    count += 1
    if run.returncode != 0 or not os.path.exists(undone):
        problems.append("cells undo: kelmo view ended %d" % run.returncode)
    else:
        sheet = openpyxl.load_workbook(undone).worksheets[0]
        for name in sorted(selected):
            if sheet[name].fill.patternType not in (None, "none"):
                problems.append("cells undo: %s keeps a %s fill" % (name, sheet[name].fill.patternType))

    # An XLS: xlrd's formatting_info, the cell's XF background.
    old = os.path.join(corpus, OLD_BOOK)
    out = os.path.join(work, "cells.xls")
    run = view(old, out, "--panel", "fill-color", steps="select 1 1 2 2\n" + steps_for(8, 1) + "key Control+s\n")
    count += 1
    if run.returncode != 0 or not os.path.exists(out):
        problems.append("xls: kelmo view ended %d: %s" % (run.returncode, run.stderr[-300:]))
    else:
        book = xlrd.open_workbook(out, formatting_info=True)
        source = xlrd.open_workbook(old, formatting_info=True)
        sheet, was = book.sheet_by_index(0), source.sheet_by_index(0)
        want = fx.shade(8, 1) >> 8
        want = (want >> 16, want >> 8 & 0xFF, want & 0xFF)

        def background(b, s, row, col):
            if row >= s.nrows or col >= s.ncols:
                return (0, None)
            xf = b.xf_list[s.cell_xf_index(row, col)]
            return (xf.background.fill_pattern, b.colour_map.get(xf.background.pattern_colour_index))

        for row in range(6):
            for col in range(5):
                got = background(book, sheet, row, col)
                if 1 <= row <= 2 and 1 <= col <= 2:
                    if got != (1, want):
                        problems.append("xls: cell %d,%d reads %s, want solid %s" % (row, col, got, want))
                elif got[0] != background(source, was, row, col)[0]:
                    problems.append("xls: cell %d,%d changed to %s" % (row, col, got))

    # A sheet's drawing object read from the file (a text box without a
    # fill): the pick is written into its own xdr:spPr, the rest of the
    # drawing part and every other entry as read.
    drawn = os.path.join(corpus, DRAWN_BOOK)
    out = os.path.join(work, "drawn.xlsx")
    run = view(drawn, out, "--panel", "fill", "--object", "0", steps=steps_for(3, 1) + "key Control+s\n")
    count += 1
    said = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0 or "refused:" in said or not os.path.exists(out):
        problems.append("sheet shape: ended %d, said %r" % (run.returncode, said[-300:]))
    else:
        XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
        with zipfile.ZipFile(drawn) as a, zipfile.ZipFile(out) as b:
            source, saved = etree.fromstring(a.read("xl/drawings/drawing1.xml")), etree.fromstring(
                b.read("xl/drawings/drawing1.xml"))
            spPr = saved.find(".//%sspPr" % XDR)
            problems += ["sheet shape: %s" % p for p in fx.fill_problems(spPr, 3, 1)]
            for tree in (source, saved):
                for element in tree.iter("%sspPr" % XDR):
                    element.getparent().remove(element)
            if etree.tostring(source) != etree.tostring(saved):
                problems.append("sheet shape: the drawing part changed outside the shape's properties")
            for name in a.namelist():
                if name != "xl/drawings/drawing1.xml" and a.read(name) != b.read(name):
                    problems.append("sheet shape: %s changed" % name)

for line in problems[:20]:
    print(line)
kc.compared(count, "fill picks on a deck and a workbook", len(problems))
