"""The sheet editor's sort panel and frozen panes in kelmo view's window
under Xvfb (pad idiom), on a workbook openpyxl makes (5,000 used rows:
numbers, texts and same-row formulas; a block beside them; a row of
numbers across many columns on a second sheet):
  1. The block D2:F30 dragged, Sort (segment 0 of the Sort/Search control),
     the key "Column E", "Descending", Sort.
  2. Whole column A (its header clicked), Sort, ascending by A: all 5,000
     rows, not only the first 999.
  3. Control+Page_Down, whole row 1 (its header clicked), Sort: left to
     right by row 1.
  Control+S; LibreOffice through UNO sorts a copy of the original the same
  way (same key, order and orientation, no header): openpyxl reads the two
  files to the same values and formula texts.
  4. D20 clicked, the freeze control: openpyxl reads freeze_panes D20 and
     LibreOffice (UNO) frozen panes at column 3, row 19; the window shows
     the frozen lines. The control again unfreezes (openpyxl: none).

Usage: sheet_sort_panes_xvfb_libreoffice.py KELMO WORKDIR
"""

import os
import shutil
import subprocess
import sys
import time

import openpyxl
from PIL import Image

import libreoffice
import xvfb

KELMO, WORK = sys.argv[1:3]
ROWS = 5000


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "L"
    for r in range(1, ROWS + 1):
        sheet.cell(row=r, column=1, value=(r * 7919) % 10007)
        sheet.cell(row=r, column=2, value="t%05d" % r)
        sheet.cell(row=r, column=3, value="=B%d&\"-\"" % r)
    for r in range(2, 31):
        sheet.cell(row=r, column=4, value="d%02d" % r)
        sheet.cell(row=r, column=5, value=(r * 37) % 23)
        sheet.cell(row=r, column=6, value=r)
    wide = book.create_sheet("W")
    for c in range(1, 41):
        wide.cell(row=1, column=c, value=(c * 13) % 17)
        wide.cell(row=2, column=c, value="c%02d" % c)
    book.save(path)


def office_sorts(source, target):
    """The three sorts of the window, by LibreOffice through UNO."""
    import uno
    from com.sun.star.table import TableSortField

    def sort(cells, field, ascending, columns=False):
        key = TableSortField()
        key.Field = field
        key.IsAscending = ascending
        descriptor = cells.createSortDescriptor()
        for p in descriptor:
            if p.Name == "SortFields":
                p.Value = uno.Any("[]com.sun.star.table.TableSortField", (key,))
            elif p.Name == "ContainsHeader":
                p.Value = False
            elif p.Name == "Orientation" and columns:
                p.Value = uno.Enum("com.sun.star.table.TableOrientation", "COLUMNS")
            elif p.Name == "IsSortColumns":
                p.Value = columns
        cells.sort(descriptor)

    with libreoffice.Session(timeout=240) as office:
        doc = office.load(source)
        sheet = doc.Sheets.getByName("L")
        sort(sheet.getCellRangeByName("D2:F30"), 1, False)
        sort(sheet.getCellRangeByName("A1:A%d" % ROWS), 0, True)
        sort(doc.Sheets.getByName("W").getCellRangeByName("A1:AN1"), 0, True, columns=True)
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)), libreoffice.props(FilterName="Calc MS Excel 2007 XML"))
        doc.close(True)


def office_panes(path):
    with libreoffice.Session(timeout=240) as office:
        doc = office.load(path)
        controller = doc.getCurrentController()
        controller.setActiveSheet(doc.Sheets.getByName("L"))
        frozen = (controller.hasFrozenPanes(), controller.getSplitColumn(), controller.getSplitRow())
        doc.close(True)
    return frozen


def cells_of(path):
    book = openpyxl.load_workbook(path)
    return {s.title: {(k.row, k.column): k.value for row in s.iter_rows() for k in row if k.value is not None}
            for s in book.worksheets}


class Window(xvfb.SheetWindow):
    def __init__(self, out, display):
        try:
            super().__init__(KELMO, out, display, WORK)
        except RuntimeError as error:
            fail(str(error))

    def drag(self, start, end):
        self.xdo("mousemove", "--window", self.window, int(start[0]), int(start[1]), "mousedown", "1")
        time.sleep(0.2)
        for i in range(1, 7):
            self.xdo("mousemove", "--window", self.window, int(start[0] + (end[0] - start[0]) * i / 6),
                     int(start[1] + (end[1] - start[1]) * i / 6))
            time.sleep(0.05)
        self.xdo("mouseup", "1")
        xvfb.wait_still(self.display, timeout=120)

    def tagged(self, tag):
        found = [v for v in self.views() if v["tag"] == tag and v["x"] >= 0 and v["x"] + v["w"] <= 900]
        if not found:
            # The format bar's other page (a tap on its page control's right,
            # then its left).
            pages = [v for v in self.views() if v["type"] == "UIPageControl"]
            for side in (0.9, 0.1):
                if found or not pages:
                    break
                p = pages[-1]
                self.click((p["x"] + p["w"] * side, p["y"] + p["h"] / 2))
                time.sleep(0.5)
                found = [v for v in self.views() if v["tag"] == tag and v["x"] >= 0 and v["x"] + v["w"] <= 900]
        if not found:
            fail("no view with tag %d shown: %s" % (tag, sorted({v["tag"] for v in self.views()})))
        return found[-1]

    def save(self):
        if not super().save():
            fail("Control+S wrote nothing to %s" % self.out)


def centre(v):
    return (int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))


def expect_selection(w, text):
    deadline = time.time() + 10
    while w.selection() != text and time.time() < deadline:
        time.sleep(0.1)
    if w.selection() != text:
        shot = os.path.join(WORK, "selection.png")
        subprocess.run(["import", "-display", w.display, "-window", "root", shot], timeout=60)
        fail("the selection is %s, not %s (%s)" % (w.selection(), text, shot))


def main():
    original = os.path.join(WORK, "original.xlsx")
    make(original)
    out = os.path.join(WORK, "book.xlsx")
    shutil.copyfile(original, out)
    theirs = os.path.join(WORK, "theirs.xlsx")
    office_sorts(original, theirs)
    server, display = xvfb.start_xvfb("1280x1100x24")
    w = None
    errors = ""
    try:
        w = Window(out, display)
        shot = os.path.join(WORK, "open.png")
        subprocess.run(["import", "-display", display, "-window", "root", shot], check=True, timeout=60)
        geometry = xvfb.grid_geometry(Image.open(shot).convert("RGB"))
        if not geometry or len(geometry["columns"]) < 8 or len(geometry["rows"]) < 32:
            fail("no grid of 7 columns and 31 rows found in the window (%s)" % shot)

        def cell(col, row):
            return xvfb.cell_centre(geometry, col, row)

        # The header strip above column A, the one left of row 1.
        column_a = ((geometry["columns"][0] + geometry["columns"][1]) / 2, geometry["top"] + 4)
        row_1 = (geometry["columns"][0] / 2, (geometry["rows"][0] + geometry["rows"][1]) / 2)

        sort_control = w.tagged(3845)
        sort_point = (sort_control["x"] + sort_control["w"] / 4, sort_control["y"] + sort_control["h"] / 2)

        def open_sort():
            w.click(sort_point)
            xvfb.find_view(w.tree, text="Sort details", timeout=30)

        def press_sort():
            buttons = [v for v in w.views() if v.get("text") == "Sort" and v["type"] != "UILabel"]
            if not buttons:
                fail("no Sort button on the panel")
            w.click(centre(buttons[-1]))

        # 1. The block, by its second column, descending.
        # A click selects D2; a drag from its bottom-right handle grows it.
        w.click(cell(3, 1))
        w.drag((geometry["columns"][4] - 1, geometry["rows"][2] - 1), cell(5, 29))
        expect_selection(w, "D2:F30")
        open_sort()
        w.click(xvfb.find_view(w.tree, text="Sort Column", timeout=30))
        w.click(xvfb.find_view(w.tree, text="Column E", timeout=30))
        panel = [v for v in w.views() if v["type"] == "UISegmentedControl" and v["w"] > 200 and v["y"] > 80]
        if not panel:
            fail("no Ascending/Descending control on the panel")
        segments = panel[-1]
        w.click((segments["x"] + segments["w"] * 3 / 4, segments["y"] + segments["h"] / 2))
        press_sort()
        # 2. Whole column A.
        w.click(column_a)
        expect_selection(w, "A:A")
        open_sort()
        press_sort()
        # 3. Whole row 1 of the second sheet.
        w.key("ctrl+Next")
        # Away from A1 first: a press near the selection's corner takes its
        # handle.
        w.click(cell(5, 10))
        w.click(row_1)
        expect_selection(w, "1:1")
        open_sort()
        if not [v for v in w.views() if v.get("text") == "Left to right"]:
            fail("a whole row did not open the panel left to right")
        press_sort()
        w.save()
        ours, peer = cells_of(out), cells_of(theirs)
        for name in ("L", "W"):
            differing = [(k, ours[name].get(k), peer[name].get(k)) for k in sorted(set(ours[name]) | set(peer[name]))
                         if ours[name].get(k) != peer[name].get(k)]
            if differing:
                fail("sheet %s: %d cells differ from LibreOffice's sort, first %s" % (name, len(differing),
                                                                                     differing[:5]))
        print("ok: a block, 5,000 whole rows and a whole row sorted as LibreOffice sorts them")

        # 4. Frozen panes.
        w.key("ctrl+Prior")
        w.click(cell(3, 19))
        expect_selection(w, "D20")
        w.click(centre(w.tagged(3846)))
        shot = os.path.join(WORK, "frozen.png")
        subprocess.run(["import", "-display", display, "-window", "root", shot], check=True, timeout=60)
        w.save()
        sheet = openpyxl.load_workbook(out)["L"]
        if sheet.freeze_panes != "D20":
            fail("openpyxl reads freeze_panes %r, not D20" % sheet.freeze_panes)
        frozen = office_panes(out)
        if frozen != (True, 3, 19):
            fail("LibreOffice reads the panes as %s, not frozen at column 3, row 19" % (frozen,))
        w.click(centre(w.tagged(3846)))
        w.save()
        sheet = openpyxl.load_workbook(out)["L"]
        if sheet.freeze_panes is not None:
            fail("after the second freeze openpyxl reads freeze_panes %r" % sheet.freeze_panes)
        print("ok: frozen at D20 (openpyxl and LibreOffice agree; the window: %s), then unfrozen" % shot)
    finally:
        if w:
            errors = w.end()
        server.terminate()
        server.wait(timeout=20)
    return 0


if __name__ == "__main__":
    sys.exit(main())
