"""The sheet editor's keys in kelmo-office under Xvfb (pad idiom). For a
corpus XLSX and a corpus XLS whose shown sheet has a small merged block B
(from openpyxl's and xlrd's merged ranges, not our reader's) with a free
cell S above and left of it: a click on S, then Right (the cell above B's
top-left), Down (onto B: the block), Down (past B: P below B's top-left
column), Shift+Down twice and Shift+Up (P and the row below), Return
(editing P), 7, Return (P gains a 7; the two-cell selection stays),
Right (the cell right of P), "=", a click on S, "*2", Return, Page Down,
Page Up; Control+S.
The window's formula bar is read from a screenshot after each plain
arrow and after Page Down: its reference label must change; the grid's
selection (its A1 form in the window's view list) after each arrow and
Shift step is exactly the cell, the block or the extended range the keys
give, and Page Down then Page Up select one cell of the column, below and
then above where Page Down left. A click on the title (the file name)
then 5 Return puts 5 after the text of the cell Page Up selected. The saved file, read by openpyxl or xlrd,
holds P's old number with a 7 typed after it and the formula at the cell
right of P; LibreOffice (UNO), where installed, recalculates
that formula to twice S, as `kelmo text --recalc` gives it."""

import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def original_text(source, fmt, col, row):
    if fmt == "xlsx":
        import openpyxl
        value = openpyxl.load_workbook(source).active.cell(row=row + 1, column=col + 1).value
        if not isinstance(value, (str, int, float, type(None))):
            return "date"
    else:
        import xlrd
        sheet = shown_xls_sheet(xlrd.open_workbook(source, formatting_info=True, logfile=open(os.devnull, "w")))
        inside = row < sheet.nrows and col < sheet.row_len(row)
        # A date's edit text is no number: such a cell is no P.
        if inside and sheet.cell_type(row, col) == xlrd.XL_CELL_DATE:
            return "date"
        value = sheet.cell_value(row, col) if inside else None
    if value is None or value == "":
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def same_value(got, expected):
    try:
        return float(got) == float(expected)
    except (TypeError, ValueError):
        return str(got) == expected


def letters(col):
    text = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        text = chr(65 + rest) + text
    return text


def manifest():
    with open(os.path.join(CORPUS, "MANIFEST.tsv")) as f:
        rows = [line.rstrip("\n").split("\t") for line in f][1:]
    return [(r[0], r[1]) for r in rows if len(r) > 3 and r[3] == "no"]


def shown_xls_sheet(book):
    """The sheet a workbook opens on: the selected tab, else the first."""
    for i in range(book.nsheets):
        if getattr(book.sheet_by_index(i), "sheet_selected", 0):
            return book.sheet_by_index(i)
    return book.sheet_by_index(0)


def candidates(fmt):
    """(path, block) with the block's top-left (c0, r0) at column B..G and
    row 2..19, at most 4 x 4, no other block on the cells the keys reach."""
    for path, kind in manifest():
        if kind != fmt:
            continue
        full = os.path.join(CORPUS, path)
        try:
            if fmt == "xlsx":
                import openpyxl
                book = openpyxl.load_workbook(full)
                sheet = book.active
                blocks = [(m.min_col - 1, m.min_row - 1, m.max_col - 1, m.max_row - 1)
                          for m in sheet.merged_cells.ranges]

                def width(c, sheet=sheet):
                    d = sheet.column_dimensions.get(letters(c))
                    return d.width if d is not None and d.width else 9

                def height(r, sheet=sheet):
                    d = sheet.row_dimensions.get(r + 1)
                    return None if d is None or d.height is None else round(d.height, 2)
            else:
                import xlrd
                book = xlrd.open_workbook(full, formatting_info=True, logfile=open(os.devnull, "w"))
                sheet = shown_xls_sheet(book)
                blocks = [(c0, r0, c1 - 1, r1 - 1) for (r0, r1, c0, c1) in sheet.merged_cells]

                def width(c, sheet=sheet):
                    info = sheet.colinfo_map.get(c)
                    return info.width / 256 if info is not None else 9

                def height(r, sheet=sheet):
                    info = sheet.rowinfo_map.get(r)
                    return None if info is None else (-1 if info.hidden else info.height)
        except Exception:
            continue
        for b in blocks:
            c0, r0, c1, r1 = b
            if not (1 <= c0 <= 6 and 1 <= r0 <= 18 and c1 - c0 <= 3 and r1 - r0 <= 3 and (c1 > c0 or r1 > r0)):
                continue
            # Nothing else merged within three cells of the block.
            # Columns narrow enough that the block and its neighbours show.
            if sum(width(c) for c in range(0, c1 + 3)) > 100:
                continue
            # No other block holds a cell the keys and clicks reach.
            reached = [(c0 - 1, r0 - 1), (c0, r0 - 1), (c0, r1 + 1), (c0, r1 + 2), (c0, r1 + 3), (c0 + 1, r1 + 2)]
            near = [o for o in blocks if o != b and any(o[0] <= x <= o[2] and o[1] <= y <= o[3] for x, y in reached)]
            # Rows drawn at least a few pixels tall above and around the
            # block, so the screenshot's row edges count them all.
            tall = [height(r) for r in range(0, r0)]
            if any(h is not None and (h < 0 or h < (100 if fmt == "xls" else 5)) for h in tall):
                continue
            # S (the formula's reference) holds a number or nothing; P no
            # date (Return edits its text).
            held = original_text(full, fmt, c0 - 1, r0 - 1)
            numeric = (held == "" or held.replace(".", "", 1).isdigit()) \
                and original_text(full, fmt, c0, r1 + 1) != "date"
            if not near and numeric:
                yield path, b
                break


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def click(display, point, pause=0.8):
    xdo(display, "mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
    time.sleep(pause)


def key(display, name, pause=0.5):
    xdo(display, "key", name)
    time.sleep(pause)


def screenshot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def grid_geometry(image):
    width, height = image.size
    grey = (204, 204, 204)
    top = next((y for y in range(height) if image.getpixel((5, y)) == grey and image.getpixel((20, y)) == grey), None)
    if top is None:
        return None
    bottom = top
    while bottom < height and image.getpixel((5, bottom)) == grey:
        bottom += 1

    def edges(points):
        found, last = [], -10
        for position, pixel in points:
            if max(pixel) < 160:
                if position - last > 2:
                    found.append(position)
                last = position
        return found
    columns = edges((x, image.getpixel((x, top + 2))) for x in range(1, width))
    rows = edges((y, image.getpixel((2, y))) for y in range(bottom - 3, height))
    if len(columns) < 3 or len(rows) < 8:
        return None
    return {"columns": columns, "rows": rows, "top": top}


def centre(g, col, row):
    return ((g["columns"][col] + g["columns"][col + 1]) / 2, (g["rows"][row] + g["rows"][row + 1]) / 2)


def label_crop(image, g):
    # The formula bar's reference label, at the bar's left above the grid.
    return image.crop((0, g["top"] - 26, 120, g["top"] - 2))


def selected(tree, path, step, expected):
    """Waits for the grid to show the selection EXPECTED (A1 form)."""
    try:
        xvfb.find_view(tree, type="GridView", text=expected, timeout=20)
    except RuntimeError:
        grids = [v.get("text") for v in xvfb.shown_views(tree) if v["type"] == "GridView"]
        fail("%s: after %s the grid selects %r, not %s" % (path, step, grids, expected))


def selected_row(tree, path, step, column):
    """The row (from 1) of the single cell the grid selects in COLUMN."""
    import re
    deadline = time.time() + 20
    while True:
        grids = [v.get("text", "") for v in xvfb.shown_views(tree) if v["type"] == "GridView"]
        match = re.fullmatch(column + r"([0-9]+)", grids[-1]) if grids else None
        if match:
            return int(match.group(1))
        if time.time() > deadline:
            fail("%s: after %s the grid selects %r, not one cell of column %s" % (path, step, grids, column))
        time.sleep(0.1)


def one_round(fmt, path, block, display):
    c0, r0, c1, r1 = block
    name = "Nav." + fmt
    root = os.path.join(WORK, fmt)
    kelmo("container", "init", root)
    documents = os.path.join(root, "Documents")
    shutil.copyfile(os.path.join(CORPUS, path), os.path.join(documents, name))
    os.chmod(os.path.join(documents, name), 0o600)
    top = json.loads(kelmo("container", "browse", root, "--json"))
    listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))

    def row_centre(result, title):
        y = 44
        for section in result["sections"]:
            y += 28 if section["title"] else 0
            for row in section["rows"]:
                if row["title"] == title:
                    return (150, int(y + 35))
                y += 70
        fail("no row %r" % title)
    tree = os.path.join(WORK, fmt + "-views.jsonl")
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"],
                              env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree), stderr=subprocess.PIPE,
                              text=True, errors="replace")
    p = r1 + 1  # the row below the block
    steps = []
    paged = []
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                       env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
        time.sleep(1.0)
        click(display, xvfb.PAD_OPEN_BUTTON)
        click(display, xvfb.browser_point("pad", row_centre(top, "Local Files")))
        click(display, xvfb.browser_point("pad", row_centre(listing, "Nav")))
        time.sleep(2.5)
        xvfb.wait_still(display, timeout=120)
        g = grid_geometry(screenshot(display, os.path.join(WORK, fmt + "-open.png")))
        if not g or len(g["columns"]) < c0 + 3 or len(g["rows"]) < p + 4:
            # Columns too wide to show the block and its neighbours.
            print("%s: the block's cells do not all show; the next file" % path)
            return False
        click(display, centre(g, c0 - 1, r0 - 1))
        previous = label_crop(screenshot(display, os.path.join(WORK, fmt + "-0.png")), g)
        # Each key and the cell whose reference the bar must show after it.
        plan = [("Right", (c0, r0 - 1)), ("Down", (c0, r0)), ("Down", (c0, p)),
                ("shift+Down", None), ("shift+Down", None), ("shift+Up", None)]
        # The selection each key leaves, as the grid shows it (its A1 form
        # in the window's view list): the block whole, then P, then P and
        # the rows Shift adds and takes back.
        P = letters(c0) + str(p + 1)
        selections = [letters(c0) + str(r0), "%s%d:%s%d" % (letters(c0), r0 + 1, letters(c1), r1 + 1), P,
                      "%s:%s%d" % (P, letters(c0), p + 2), "%s:%s%d" % (P, letters(c0), p + 3),
                      "%s:%s%d" % (P, letters(c0), p + 2)]
        for i, (name_, cell) in enumerate(plan):
            key(display, name_)
            selected(tree, path, name_, selections[i])
            shot = screenshot(display, os.path.join(WORK, "%s-%d.png" % (fmt, i + 1)))
            label = label_crop(shot, g)
            moved = ImageChops.difference(label, previous).getbbox() is not None
            steps.append((name_, moved))
            previous = label
        key(display, "Return")
        xdo(display, "type", "--delay", "60", "7")
        key(display, "Return")
        key(display, "Right")
        selected(tree, path, "Right after the commit", letters(c0 + 1) + str(p + 1))
        xdo(display, "type", "--delay", "60", "=")
        time.sleep(0.4)
        click(display, centre(g, c0 - 1, r0 - 1))
        xdo(display, "type", "--delay", "60", "*2")
        key(display, "Return")
        # Paging last (rows of many heights make Page Up land elsewhere than
        # Page Down left from): the active cell moves each time.
        for name_ in ("Next", "Prior"):
            before = label_crop(screenshot(display, os.path.join(WORK, fmt + "-before-" + name_ + ".png")), g)
            key(display, name_)
            after = label_crop(screenshot(display, os.path.join(WORK, fmt + "-after-" + name_ + ".png")), g)
            steps.append((name_, ImageChops.difference(before, after).getbbox() is not None))
            paged.append(selected_row(tree, path, name_, letters(c0 + 1)))
        # A click on the title (the file name above the sheet name) starts
        # the selected cell's entry: the typed text reaches that cell.
        try:
            title = xvfb.find_view(tree, type="UILabel", tag=1, text=os.path.splitext(name)[0], timeout=20)
        except RuntimeError as error:
            fail("%s: no title in the bar: %s" % (path, error))
        click(display, title)
        xdo(display, "type", "--delay", "60", "5")
        key(display, "Return")
        key(display, "ctrl+s", 2.0)
        screenshot(display, os.path.join(WORK, fmt + "-saved.png"))
    finally:
        office.terminate()
        try:
            _, errors = office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            fail("the program did not end")
    # Page Down goes down the column past the formula's row, Page Up back
    # above where Page Down left.
    if not (paged[0] > p + 1 and paged[1] < paged[0]):
        fail("%s: Page Down then Page Up selected rows %r from row %d" % (path, paged, p + 1))
    # The plain arrows move the active cell: the bar's reference changes.
    for name_, moved in steps[:3] + steps[-2:-1]:
        if not moved:
            fail("%s: after %s the formula bar still shows the last cell" % (path, name_))
    saved = os.path.join(documents, name)
    # Return edits the cell's text: 7 is typed after what P held.
    held = original_text(os.path.join(CORPUS, path), fmt, c0, p)
    expected_p = held + "7"
    # The selection was P and the row below when the entry was committed:
    # it stays (only a single cell moves down), Right goes from its top row.
    formula_cell = (c0 + 1, p)
    expected = "=%s%d*2" % (letters(c0 - 1), r0)
    titled = (c0 + 1, paged[1] - 1)
    if titled == formula_cell:
        fail("%s: Page Up ended on the formula's cell" % path)
    if fmt == "xlsx":
        import openpyxl
        sheet = openpyxl.load_workbook(saved).active
        got_t = sheet.cell(row=titled[1] + 1, column=titled[0] + 1).value
        got_p = sheet.cell(row=p + 1, column=c0 + 1).value
        got_f = sheet.cell(row=formula_cell[1] + 1, column=formula_cell[0] + 1).value
        if not same_value(got_p, expected_p) or got_f != expected:
            fail("%s: P %r, formula %r (expected %r, %r); %s" % (path, got_p, got_f, expected_p, expected,
                                                                errors[-1500:]))
    else:
        import xlrd
        book = xlrd.open_workbook(saved, formatting_info=True, logfile=open(os.devnull, "w"))
        sheet = shown_xls_sheet(book)
        got_t = sheet.cell_value(titled[1], titled[0])
        got_p = sheet.cell_value(p, c0)
        got_f = sheet.cell_value(formula_cell[1], formula_cell[0])
        if not same_value(got_p, expected_p) or not isinstance(got_f, float):
            fail("%s: P %r, formula value %r (expected %r); %s" % (path, got_p, got_f, expected_p, errors[-1500:]))
    # The title's click edits the cell's text as Return does: 5 goes after it.
    expected_t = original_text(os.path.join(CORPUS, path), fmt, titled[0], titled[1]) + "5"
    if not same_value(got_t, expected_t):
        fail("%s: the cell typed into after a click on the title, %s%d, reads %r, not %r"
             % (path, letters(titled[0]), titled[1] + 1, got_t, expected_t))
    s_text = original_text(os.path.join(CORPUS, path), fmt, c0 - 1, r0 - 1)
    value = float(s_text or 0) * 2
    shown = ("%d" % value) if value.is_integer() else repr(value)
    # xlrd gives a formula cell's stored result, which our XLS writer leaves
    # for the reader to recalculate: its value is checked after
    # recalculation (kelmo, LibreOffice).
    recalculated = kelmo("text", saved, "--recalc")
    if shown not in recalculated:
        fail("%s: kelmo text --recalc lacks %s" % (path, shown))
    office_value = libreoffice_value(saved, formula_cell)
    if office_value is not None and abs(office_value - value) > 1e-9:
        fail("%s: LibreOffice recalculates %r, kelmo %s" % (path, office_value, shown))
    print("%s %s: ok (keys %s; selections %s, paged to rows %s; LibreOffice %s)"
          % (fmt, path, steps, selections, paged, office_value))
    return True


def libreoffice_value(path, cell):
    """The formula's value after LibreOffice's recalculation, through UNO;
    None when LibreOffice or its Python bridge is absent."""
    if not shutil.which("soffice"):
        return None
    script = r'''
import sys, time, subprocess, uno
from com.sun.star.beans import PropertyValue
path, col, row, port = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
    "-env:UserInstallation=file://" + sys.argv[5], "--accept=socket,host=127.0.0.1,port=%s;urp;" % port])
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
for _ in range(120):
    try:
        ctx = resolver.resolve("uno:socket,host=127.0.0.1,port=%s;urp;StarOffice.ComponentContext" % port)
        break
    except Exception:
        time.sleep(0.5)
desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
hidden = PropertyValue(); hidden.Name = "Hidden"; hidden.Value = True
doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (hidden,))
doc.calculateAll()
sheet = doc.getCurrentController().getActiveSheet()
print(sheet.getCellByPosition(col, row).getValue())
doc.close(True)
try:
    desktop.terminate()
except Exception:
    pass
office.wait(timeout=60)
'''
    try:
        result = subprocess.run(["/usr/bin/python3", "-c", script, path, str(cell[0]), str(cell[1]), "2083",
                                 os.path.join(WORK, "lo-profile")], capture_output=True, text=True, timeout=240)
    except subprocess.TimeoutExpired:
        fail("LibreOffice did not answer")
    if result.returncode != 0:
        if "No module named 'uno'" in result.stderr:
            return None
        fail("LibreOffice: " + result.stderr[-800:])
    return float(result.stdout.strip().splitlines()[-1])


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    for fmt in ("xlsx", "xls"):
        done = False
        # A reference to a number first: the recalculated value then shows it.
        found = sorted(candidates(fmt),
                       key=lambda c: original_text(os.path.join(CORPUS, c[0]), fmt, c[1][0] - 1, c[1][1] - 1) == "")
        for tried, (path, block) in enumerate(found):
            if tried >= 6:
                break
            done = one_round(fmt, path, block, display)
            if done:
                break
            shutil.rmtree(os.path.join(WORK, fmt), ignore_errors=True)
        if not done:
            fail("no corpus %s whose small merged block shows in the window" % fmt)
finally:
    server.terminate()
    server.wait()
print("ok")
