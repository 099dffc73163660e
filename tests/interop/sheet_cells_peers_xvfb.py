"""sheet_cells_peers_xvfb.py KELMO WORK CORPUS: see sheet_cells_peers_xvfb.sh.
The window's cells and headers are found from the lines the grid draws in
a screenshot, so no click depends on the file's column widths or row
heights; other places are reached through "Goto Cell"."""

import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import xvfb  # noqa: E402
import sheet_cells_xvfb as cells_check  # noqa: E402  (its Window, xclip and cells)

KELMO, WORK, CORPUS, OFFICE = sys.argv[1:5]
BOOK = os.path.join(CORPUS, "poi", "spreadsheet", "48539.xlsx")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    done = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if done.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), done.stderr.strip()[-400:]))
    return done.stdout


def screenshot(display, path):
    from PIL import Image
    for _ in range(3):
        done = subprocess.run(["import", "-display", display, "-window", "root", path], capture_output=True,
                              timeout=60)
        if done.returncode == 0:
            return Image.open(path).convert("RGB")
        time.sleep(0.5)
    fail("import could not take a screenshot of %s" % display)


class Grid:
    """The grid's lines as drawn: the column edges along the header strip
    and the row edges along the row headers, in window points."""

    def __init__(self, image, grid_view):
        top = int(grid_view["y"])
        width = min(image.size[0], int(grid_view["x"] + grid_view["w"]))
        height = min(image.size[1], int(grid_view["y"] + grid_view["h"]))
        self.cols = lines([image.getpixel((x, top + 2)) for x in range(width)])
        self.rows = [y for y in lines([image.getpixel((2, y)) for y in range(height)]) if y > top + 1]
        if len(self.cols) < 4 or len(self.rows) < 8:
            fail("the grid's lines were not found (columns %s, rows %s)" % (self.cols[:8], self.rows[:8]))
        self.top = top

    def header_of_column(self, col):
        return ((self.cols[col] + self.cols[col + 1]) / 2, (self.top + self.rows[0]) / 2)

    def cell(self, col, row):
        return ((self.cols[col] + self.cols[col + 1]) / 2, (self.rows[row] + self.rows[row + 1]) / 2)

    def corner(self, col, row):
        """The bottom-right corner of a cell, where a selection's handle sits."""
        return (self.cols[col + 1], self.rows[row + 1])


def lines(pixels):
    """Where a line crosses a strip of pixels: the middle of each run of
    dark ones (lines at fractional places are drawn over two pixels)."""
    found, run = [], []
    for i, p in enumerate(pixels):
        if max(p) < 150:
            run.append(i)
        elif run:
            found.append(sum(run) / len(run))
            run = []
    return found[1:] if found and found[0] < 1 else found


def drag(window, start, end):
    window.xdo("mousemove", str(int(start[0])), str(int(start[1])), "mousedown", "1")
    steps = 8
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        window.xdo("mousemove", str(int(x)), str(int(y)))
        time.sleep(0.05)
    window.xdo("mouseup", "1")
    xvfb.wait_still(window.display)


def click_text(window, text, timeout=20):
    window.click(xvfb.find_view(window.tree, text=text, timeout=timeout))


def window_steps(display, book, out):
    """The steps in the window; returns the clipboard's forms read after
    the first copy."""
    window = cells_check.Window(display, book, out, "peers", "pad")
    clipboard = {}
    try:
        grid = Grid(screenshot(display, os.path.join(WORK, "start.png")), window.view(cells_check.SCROLL_VIEW_TAG))
        # B3:B6 by a tap on B3 and its handle dragged to B6; Control+C.
        window.click(grid.cell(1, 2))
        drag(window, grid.corner(1, 2), grid.cell(1, 5))
        window.keys("ctrl+c")
        screenshot(display, os.path.join(WORK, "copied.png"))
        code, targets = cells_check.xclip(display, "TARGETS")
        clipboard["targets"] = targets.decode(errors="replace").split()
        for target in ("UTF8_STRING", "application/x-kelmo-sheet", "application/x-kelmo-doc"):
            code, data = cells_check.xclip(display, target)
            if code != 0:
                fail("xclip could not read %s after Control+C" % target)
            clipboard[target] = data
        # A click on H3, Control+V.
        window.click(grid.cell(7, 2))
        window.keys("ctrl+v")
        # E3:E4 cut and pasted at J3.
        window.goto("E3")
        window.keys("shift+Down")
        window.keys("ctrl+x")
        window.goto("J3")
        window.keys("ctrl+v")
        # Column C by its header, cut twice: the sheet's "Delete column(s)".
        # The lines are found again after going back to A1 (the paste at J3
        # scrolled the grid).
        window.goto("A1")
        grid = Grid(screenshot(display, os.path.join(WORK, "back.png")), window.view(cells_check.SCROLL_VIEW_TAG))
        window.click(grid.header_of_column(2))
        window.keys("ctrl+x")
        window.keys("ctrl+x")
        click_text(window, "Delete column(s)")
        # C3:C5 (the labels that were D's) cleared with Delete.
        window.goto("C3")
        window.keys("shift+Down", "shift+Down")
        window.keys("Delete")
        # AutoSum under G3:G6 (the pasted numbers, H's before the delete).
        window.goto("G7")
        window.autosum()
        window.keys("Return")
        # The function chooser from the Functions control: AVERAGE under
        # B3:B9 (its automatic range shown first).
        window.goto("B10")
        control = window.view(cells_check.FUNCTIONS_CONTROL_TAG)
        window.click((control["x"] + control["w"] * 3 / 4, control["y"] + control["h"] / 2))
        shot = os.path.join(WORK, "chooser.png")
        find_in_chooser(window, "AVERAGE", shot)
        # A drag over B3:B5 takes the place of the automatic range; Return.
        # (The lines again: the delete changed the columns' widths.)
        grid = Grid(screenshot(display, os.path.join(WORK, "average.png")), window.view(cells_check.SCROLL_VIEW_TAG))
        drag(window, grid.cell(1, 2), grid.cell(1, 4))
        window.keys("Return")
        window.save()
    finally:
        window.close()
    return clipboard


def find_in_chooser(window, name, shot):
    """Taps the chooser's row of NAME, scrolling its list with the wheel
    until it shows."""
    for _ in range(40):
        views = [v for v in xvfb.shown_views(window.tree) if v.get("text") == name]
        if views:
            v = views[-1]
            window.click((v["x"] + v["w"] / 2, v["y"] + v["h"] / 2))
            return
        tables = [v for v in xvfb.shown_views(window.tree) if v["type"] == "UITableView"]
        if not tables:
            time.sleep(0.3)
            continue
        t = tables[-1]
        window.xdo("mousemove", str(int(t["x"] + t["w"] / 2)), str(int(t["y"] + t["h"] / 2)), "click", "5",
                   "click", "5", "click", "5")
        xvfb.wait_still(window.display)
    screenshot(window.display, shot)
    fail("the function chooser shows no %s (%s)" % (name, shot))


def uno_steps(book, out):
    """The same steps through LibreOffice on a copy of the original, saved as
    XLSX; then LibreOffice's recalculation of our file and of its own."""
    import uno
    from com.sun.star.table import CellAddress, CellRangeAddress
    from com.sun.star.sheet.CellFlags import VALUE, STRING, FORMULA, DATETIME

    def rng(sheet, c1, r1, c2, r2):
        a = CellRangeAddress()
        a.Sheet, a.StartColumn, a.StartRow, a.EndColumn, a.EndRow = 0, c1, r1, c2, r2
        return a

    def at(c, r):
        a = CellAddress()
        a.Sheet, a.Column, a.Row = 0, c, r
        return a

    with libreoffice.Session(timeout=240) as office:
        doc = office.load(book)
        sheet = doc.Sheets.getByIndex(0)
        sheet.copyRange(at(7, 2), rng(sheet, 1, 2, 1, 5))
        sheet.moveRange(at(9, 2), rng(sheet, 4, 2, 4, 3))
        sheet.Columns.removeByIndex(2, 1)
        sheet.getCellRangeByName("C3:C5").clearContents(VALUE | STRING | FORMULA | DATETIME)
        sheet.getCellRangeByName("G7").Formula = "=SUM(G3:G6)"
        sheet.getCellRangeByName("B10").Formula = "=AVERAGE(B3:B5)"
        doc.storeToURL(uno.systemPathToFileUrl(out), libreoffice.props(FilterName="Calc Office Open XML"))
        theirs = used_values(doc)
        doc.close(True)
        ours_doc = office.load(os.path.abspath(OURS))
        ours_doc.calculateAll()
        ours = used_values(ours_doc)
        ours_doc.close(True)
    return ours, theirs


def used_values(doc):
    """The first sheet's used cells: numbers (rounded) or texts by A1 name."""
    sheet = doc.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    last = cursor.getRangeAddress()
    values = {}
    for r in range(last.EndRow + 1):
        for c in range(last.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            kind = cell.Type.value
            if kind == "EMPTY":
                continue
            # FormulaResultType2: 1 a number, 2 a text, 4 an error.
            number = kind == "VALUE" or (kind == "FORMULA" and cell.FormulaResultType2 == 1)
            values[name(c, r)] = round(cell.Value, 9) if number else cell.String
    return values


def name(c, r):
    letters = ""
    c += 1
    while c:
        c, rest = divmod(c - 1, 26)
        letters = chr(65 + rest) + letters
    return "%s%d" % (letters, r + 1)


def normal(value):
    """A cell as openpyxl reads it, numbers to 9 places (formats' own
    rounding aside), formula texts without spaces."""
    if isinstance(value, float):
        return round(value, 9)
    if isinstance(value, str) and value.startswith("="):
        return value.replace(" ", "").upper()
    return value


def compare(ours_path, theirs_path):
    ours = {k: normal(v) for k, v in cells_check.cells(ours_path).items()}
    theirs = {k: normal(v) for k, v in cells_check.cells(theirs_path).items()}
    return sorted((k, ours.get(k), theirs.get(k)) for k in set(ours) | set(theirs) if ours.get(k) != theirs.get(k))


def check_clipboard(clipboard):
    """The forms another program reads: the text, the cell bytes through
    the engine's cell clipboard (pasted into a new workbook) and the
    document bytes through the plain-text model (pasted into a new text)."""
    if clipboard["UTF8_STRING"].decode() != "4":
        fail("the clipboard's text is %r, not B3's displayed '4'" % clipboard["UTF8_STRING"])
    sheet_bytes = os.path.join(WORK, "copied.cells")
    with open(sheet_bytes, "wb") as f:
        f.write(clipboard["application/x-kelmo-sheet"])
    pasted = os.path.join(WORK, "pasted.xlsx")
    kelmo("edit", "--new", "xlsx", "-e", "paste A1 " + sheet_bytes, "-o", pasted)
    got = cells_check.cells(pasted)
    if got != {"A1": 4, "A2": 2, "A3": -2.3, "A4": 3.5}:
        fail("the cell bytes pasted into a new workbook give %s" % got)
    doc_bytes = os.path.join(WORK, "copied.doc-objects")
    with open(doc_bytes, "wb") as f:
        f.write(clipboard["application/x-kelmo-doc"])
    shown = kelmo("edit", "--new", "txt", "-e", "paste 0:0 " + doc_bytes, "--dump", "tree")
    import openpyxl
    source = openpyxl.load_workbook(BOOK).worksheets[0]
    want = []
    for ref in ("B3", "B4", "B5", "B6"):
        font = source[ref].font
        colour = (font.color.rgb[2:] if font.color is not None and isinstance(font.color.rgb, str) else "000000")
        want.append((str(source[ref].value), bool(font.b), bool(font.i), colour + "FF"))
    # The table's cells: each a text block "style=BIU... color=RRGGBBAA ... "text"".
    got = []
    for line in shown.splitlines():
        line = line.strip()
        if line.startswith("text style=") and not line.endswith('""'):
            flags = line.split("style=", 1)[1].split(" ", 1)[0]
            colour = line.split("color=", 1)[1].split(" ", 1)[0]
            got.append((line.rsplit('"', 2)[1], flags[0] == "b", flags[1] == "i", colour))
    rows = sum(1 for line in shown.splitlines() if line.strip().startswith("row "))
    if not shown.lstrip().splitlines()[1].strip().startswith("table") or rows != 4 or got != want:
        fail("the document bytes pasted into a new text are not the block's table (%d rows; cells %s, not %s): %s"
             % (rows, got, want, shown[:800]))
    return shown


class PhoneWindow:
    """kelmo-office on the phone with a container, the workbook opened from
    the browser's Local Files."""

    def __init__(self, display, root, stem):
        self.display = display
        self.tree = os.path.join(WORK, "phone-tree.jsonl")
        self.log = open(os.path.join(WORK, "phone.log"), "w+")
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        top = json.loads(kelmo("container", "browse", root, "--json"))
        listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.xdo("search", "--sync", "--onlyvisible", "--name", "Kelmo")
        time.sleep(1.0)
        xvfb.wait_still(display)
        self.click(browser_row(top, "Local Files"))
        self.click(browser_row(listing, stem))
        xvfb.find_view(self.tree, tag=cells_check.SCROLL_VIEW_TAG, timeout=60)
        time.sleep(1.0)
        xvfb.wait_still(display)

    xdo = cells_check.Window.xdo
    click = cells_check.Window.click
    keys = cells_check.Window.keys
    goto = cells_check.Window.goto
    view = cells_check.Window.view

    def toolbar_item(self, index):
        bar = sorted((v for v in xvfb.shown_views(self.tree) if v["type"] == "UIBarItemView" and v["y"] >= 600),
                     key=lambda v: v["x"])
        if len(bar) <= index:
            fail("phone: the toolbar shows %d items" % len(bar))
        item = bar[index]
        return (item["x"] + item["w"] / 2, item["y"] + item["h"] / 2)

    def menu_entry(self, menu, entry):
        """Taps the toolbar's menu item, then the entry of its pop-up (a row
        of 40-point cells from 10 points in, or a column from 5 down)."""
        self.click(self.toolbar_item(menu))
        deadline = time.time() + 10
        while True:
            popups = [v for v in xvfb.shown_views(self.tree) if v["type"] == "PopupMenuView"]
            if popups:
                break
            if time.time() > deadline:
                fail("phone: the toolbar's menu %d opened no pop-up" % menu)
            time.sleep(0.2)
        p = popups[-1]
        if p["h"] < 40 * 3:
            self.click((p["x"] + 10 + 40 * entry + 20, p["y"] + 25))
        else:
            self.click((p["x"] + p["w"] / 2, p["y"] + 5 + 40 * entry + 20))
        time.sleep(0.5)

    def close_saving(self):
        # The Close item at the navigation bar's left; Return presses the
        # prompt's default, "Save".
        self.click((30, 22))
        xvfb.find_view(self.tree, text="Save", timeout=20)
        self.keys("Return")
        time.sleep(2.0)
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=20)


def browser_row(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in the browser's %s" % (title, result))


def phone_steps(display, book):
    """On the phone, from the browser: B3:B6 copied (the clipboard then holds
    four forms, the file's name among them) and pasted at D3; rows 1 and 2
    selected by their headers and two rows inserted through the Cells
    menu's sheet; the close's Save. Returns the saved file and the forms."""
    root = os.path.join(WORK, "phone-root")
    kelmo("container", "init", root)
    target = os.path.join(root, "Documents", "Functions.xlsx")
    shutil.copyfile(book, target)
    os.chmod(target, 0o600)
    window = PhoneWindow(display, root, "Functions")
    clipboard = {}
    try:
        grid = Grid(screenshot(display, os.path.join(WORK, "phone-start.png")),
                    window.view(cells_check.SCROLL_VIEW_TAG))
        window.click(grid.cell(1, 2))
        drag(window, grid.corner(1, 2), grid.cell(1, 5))
        window.keys("ctrl+c")
        code, targets = cells_check.xclip(display, "TARGETS")
        clipboard["targets"] = targets.decode(errors="replace").split()
        code, clipboard["file"] = cells_check.xclip(display, "application/x-kelmo-file")
        window.goto("D3")
        window.keys("ctrl+v")
        window.goto("A1")
        grid = Grid(screenshot(display, os.path.join(WORK, "phone-top.png")),
                    window.view(cells_check.SCROLL_VIEW_TAG))
        # Row 1's header tapped, the selection taken to row 2 (Shift+Down).
        window.click((grid.cols[0] / 2, (grid.rows[0] + grid.rows[1]) / 2))
        window.keys("shift+Down")
        # The Cells menu (the fourth item), its first entry "Insert Cells".
        window.menu_entry(3, 0)
        screenshot(display, os.path.join(WORK, "phone-insert-sheet.png"))
        click_text(window, "Insert row(s)")
        window.close_saving()
    finally:
        if window.process.poll() is None:
            window.process.kill()
            window.process.wait(timeout=20)
    return target, clipboard


def uno_phone_steps(book, out):
    import uno
    from com.sun.star.table import CellAddress, CellRangeAddress
    with libreoffice.Session(timeout=240) as office:
        doc = office.load(book)
        sheet = doc.Sheets.getByIndex(0)
        source = CellRangeAddress()
        source.Sheet, source.StartColumn, source.StartRow, source.EndColumn, source.EndRow = 0, 1, 2, 1, 5
        at = CellAddress()
        at.Sheet, at.Column, at.Row = 0, 3, 2
        sheet.copyRange(at, source)
        sheet.Rows.insertByIndex(0, 2)
        doc.storeToURL(uno.systemPathToFileUrl(out), libreoffice.props(FilterName="Calc Office Open XML"))
        doc.close(True)


OURS = None


def main():
    global OURS
    book = os.path.join(WORK, "Functions.xlsx")
    shutil.copyfile(BOOK, book)
    OURS = os.path.join(WORK, "Functions-ours.xlsx")
    theirs = os.path.join(WORK, "Functions-theirs.xlsx")
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        clipboard = window_steps(display, book, OURS)
    finally:
        server.terminate()
        server.wait(timeout=20)
    print("clipboard targets after Control+C: %s" % clipboard["targets"])
    server, display = xvfb.start_xvfb("1280x1100x24")
    try:
        phone_file, phone_clipboard = phone_steps(display, book)
    finally:
        server.terminate()
        server.wait(timeout=20)
    wanted = ["UTF8_STRING", "application/x-kelmo-sheet", "application/x-kelmo-doc", "application/x-kelmo-file"]
    missing = [t for t in wanted if t not in phone_clipboard["targets"]]
    if missing or not phone_clipboard["file"].decode(errors="replace").endswith("Functions.xlsx"):
        fail("phone: after Control+C the clipboard offers %s (missing %s) and the file %r"
             % (phone_clipboard["targets"], missing, phone_clipboard["file"]))
    phone_theirs = os.path.join(WORK, "Functions-phone-theirs.xlsx")
    uno_phone_steps(os.path.abspath(BOOK), os.path.abspath(phone_theirs))
    differing = compare(phone_file, phone_theirs)
    if differing:
        fail("phone: openpyxl reads the two files differently (cell, ours, LibreOffice's): %s" % differing)
    check_clipboard(clipboard)
    ours_values, their_values = uno_steps(os.path.abspath(BOOK), os.path.abspath(theirs))
    differing = compare(OURS, theirs)
    if differing:
        fail("openpyxl reads the two files differently (cell, ours, LibreOffice's): %s" % differing)
    recalculated = sorted((k, ours_values.get(k), their_values.get(k)) for k in set(ours_values) | set(their_values)
                          if ours_values.get(k) != their_values.get(k))
    if recalculated:
        fail("LibreOffice's recalculation of our file differs from its own (cell, ours, its own): %s"
             % recalculated)
    print("ok: drag, copy, paste, cut, delete a column through cut twice's sheet, clear, AutoSum, AVERAGE from "
          "the chooser, Control+S; the same through LibreOffice: openpyxl reads both alike cell by cell and its "
          "recalculation of our file gives its own values; the clipboard's cell and document bytes paste into a "
          "new workbook and a new text")
    return 0


if __name__ == "__main__":
    sys.exit(main())
