"""The spreadsheet editor screen of kelmo-office under Xvfb. For each
workbook (an openpyxl-made XLSX, a LibreOffice-made one, three XLS files: xlwt's, gnumeric's and
one of the corpus's older files, a CSV; on the phone idiom the XLSX only): "Local Files", then
the file is clicked. The cells are found where the window draws them (the
separators of the header strips in a screenshot). Clicked in the first two
empty columns from C on (named C and D here): C1, the formula field, 42 Return; D1, the field, =SUM(
then clicks on C5 and C6, a click on C1 and a drag to C3 (the reference
becomes C1:C3), BackSpace, )*2 Return; = then a click on C1, +1 Return;
Control+Z, Control+Shift+Z, Control+Z; Control+S; the window closes.
`kelmo view BOOK -o OUT` shows the same screen: a formula typed there and
saved is read back from OUT.
openpyxl (XLSX), xlrd (XLS) and csv (CSV) read 42 in C1, the formula
=SUM(C1:C3)*2 (its value 84 where only values are kept) in D1 and nothing
in D2; gnumeric's ssconvert --recalc gives 84 for D1 and nothing for D2,
as `kelmo text --recalc` does, and LibreOffice through UNO (calculateAll,
where installed) gives the same for every saved file. The formula field
reads =SUM(C1:C3) after the drag (the window's view list); the XLSX files
and one XLS reopened in kelmo-office show the formula in the bar at D1.
`kelmo view` of a password-protected XLSX package asks for the password
in the sheet editor and then shows its first cell."""

import csv
import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
FILES = [("generated/gen-xlsx-openpyxl.xlsx", "Alpha.xlsx"),
         ("generated/gen-xls-xlwt.xls", "Bravo.xls"),
         ("poi/spreadsheet/1900DateWindowing.xls", "Charlie.xls"),
         ("generated/gen-xlsx-openpyxl-gnumeric.xls", "Delta.xls"),
         ("generated/gen-csv-rfc4180.csv", "Echo.csv"),
         ("poi/spreadsheet/62272.xlsx", "Foxtrot.xlsx")]
# Reopened after the save: the formula kept in the file shows in the bar.
REOPENED = ("Alpha.xlsx", "Bravo.xls", "Foxtrot.xlsx")
# Saved files, for LibreOffice's recalculation after the rounds.
SAVED = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def click(display, point, pause=0.8):
    xdo(display, "mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
    time.sleep(pause)


def drag(display, start, end):
    xdo(display, "mousemove", str(int(start[0])), str(int(start[1])), "mousedown", "1")
    time.sleep(0.2)
    steps = 6
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i / steps
        y = start[1] + (end[1] - start[1]) * i / steps
        xdo(display, "mousemove", str(int(x)), str(int(y)))
        time.sleep(0.05)
    xdo(display, "mouseup", "1")
    time.sleep(0.8)


def screenshot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def launch(root, idiom, display, tree):
    if os.path.exists(tree):
        os.remove(tree)
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom],
                              env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree), stderr=subprocess.PIPE,
                              text=True, errors="replace")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                   env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
    time.sleep(1.0)
    return office


def finish(office):
    office.terminate()
    try:
        _, errors = office.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        office.kill()
        fail("the program did not end")
    return errors


def read_back(path, c):
    """C1, D1 and D2 (C the column index c) as the file's own reader gives
    them."""
    if path.endswith(".xlsx"):
        import openpyxl
        sheet = openpyxl.load_workbook(path).active
        return [sheet.cell(row=r, column=k + 1).value for k, r in ((c, 1), (c + 1, 1), (c + 1, 2))]
    if path.endswith(".xls"):
        import xlrd
        book = xlrd.open_workbook(path)
        sheet = book.sheet_by_index(0)

        def value(r, c):
            return sheet.cell_value(r, c) if r < sheet.nrows and c < sheet.row_len(r) else ""
        return [value(0, c), value(0, c + 1), value(1, c + 1)]
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))

    def value(r, c):
        return rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
    return [value(0, c), value(0, c + 1), value(1, c + 1)]


def gnumeric_values(path, c):
    out = os.path.join(WORK, os.path.basename(path) + ".csv")
    subprocess.run(["ssconvert", "--recalc", "-T", "Gnumeric_stf:stf_csv", path, out], check=True,
                   capture_output=True, timeout=120)
    with open(out, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))

    def value(r, c):
        return rows[r][c] if r < len(rows) and c < len(rows[r]) else ""
    return [value(0, c), value(0, c + 1), value(1, c + 1)]


def first_empty_pair(source):
    """The first column c from C on where c and c + 1 are empty in the
    first eight rows of the source (None past J)."""
    if source.endswith(".xlsx"):
        import openpyxl
        sheet = openpyxl.load_workbook(source).active

        def empty(r, c):
            return sheet.cell(row=r + 1, column=c + 1).value is None
    elif source.endswith(".xls"):
        import xlrd
        sheet = xlrd.open_workbook(source).sheet_by_index(0)

        def empty(r, c):
            return r >= sheet.nrows or c >= sheet.row_len(r) or sheet.cell_value(r, c) == ""
    else:
        with open(source, newline="", encoding="utf-8-sig") as f:
            rows = list(csv.reader(f))

        def empty(r, c):
            return r >= len(rows) or c >= len(rows[r]) or rows[r][c] == ""
    for c in range(2, 9):
        if all(empty(r, c) and empty(r, c + 1) for r in range(8)):
            return c
    return None


def letters(col):
    return chr(ord("A") + col)


def one_round(idiom, source, name, display):
    source = os.path.join(CORPUS, source)
    if not os.path.exists(source):
        fail("corpus file missing: " + source)
    c = first_empty_pair(source)
    if c is None:
        fail("%s: no two empty columns among C to J" % name)
    C, D = letters(c), letters(c + 1)
    root = os.path.join(WORK, "%s-%s" % (idiom, name))
    kelmo("container", "init", root)
    documents = os.path.join(root, "Documents")
    shutil.copyfile(source, os.path.join(documents, name))
    os.chmod(os.path.join(documents, name), 0o600)
    top = json.loads(kelmo("container", "browse", root, "--json"))
    listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))
    stem = os.path.splitext(name)[0]
    tree = os.path.join(WORK, "%s-%s-views.jsonl" % (idiom, stem))
    office = launch(root, idiom, display, tree)
    try:
        if idiom == "pad":
            click(display, xvfb.PAD_OPEN_BUTTON)
        click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        click(display, xvfb.browser_point(idiom, row_centre(listing, stem)))
        time.sleep(2.5)
        shot = os.path.join(WORK, "%s-%s-open.png" % (idiom, stem))
        geometry = xvfb.grid_geometry(screenshot(display, shot))
        if not geometry or len(geometry["columns"]) < c + 3 or len(geometry["rows"]) < 7:
            fail("%s %s: no grid found in the window (%s)" % (idiom, name, shot))
        # A CSV's dates carry no format: the app shows them in its locale's
        # short date style (the engine defaults it installs at start),
        # kelmo convert in the engine's own; those cells alone are left out.
        grid_against_convert(idiom, name, source, shot, geometry, tree,
                             csv_date_columns(source) if name.endswith(".csv") else ())
        window_width = max(x for x in geometry["columns"])
        field = (window_width * 0.75, geometry["top"] - 14)
        at = lambda col, row: xvfb.cell_centre(geometry, col, row)
        click(display, at(c, 0))
        click(display, field)
        xdo(display, "type", "--delay", "60", "42")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        click(display, at(c + 1, 0))
        click(display, field)
        xdo(display, "type", "--delay", "60", "=SUM(")
        click(display, at(c, 4))
        click(display, at(c, 5))
        drag(display, at(c, 0), at(c, 2))
        # The field closes the parenthesis after the dragged reference.
        try:
            xvfb.find_view(tree, text="=SUM(%s1:%s3)" % (C, C), type="UITextField", timeout=20)
        except RuntimeError as error:
            fail("%s %s: the formula field after the drag: %s" % (idiom, name, error))
        xdo(display, "key", "BackSpace")
        xdo(display, "type", "--delay", "60", ")*2")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        xdo(display, "type", "--delay", "60", "=")
        click(display, at(c, 0))
        xdo(display, "type", "--delay", "60", "+1")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        for keys in ("ctrl+z", "ctrl+shift+z", "ctrl+z"):
            xdo(display, "key", keys)
            time.sleep(0.4)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
        screenshot(display, os.path.join(WORK, "%s-%s-saved.png" % (idiom, stem)))
    finally:
        errors = finish(office)
    saved = os.path.join(documents, name)
    values = read_back(saved, c)
    kept = name.endswith(".xlsx")
    expected_d1 = "=SUM(%s1:%s3)*2" % (C, C) if kept else 84
    got = [values[0], values[1], values[2]]

    def number(v):
        try:
            return float(v)
        except (TypeError, ValueError):
            return v
    if number(got[0]) != 42:
        fail("%s %s: C1 reads %r, not 42; stderr %s" % (idiom, name, got[0], errors[-2000:]))
    if kept and got[1] != expected_d1:
        fail("%s %s: D1 reads %r, not %r" % (idiom, name, got[1], expected_d1))
    if not kept and number(got[1]) != 84:
        fail("%s %s: D1 reads %r, not 84" % (idiom, name, got[1]))
    if got[2] not in (None, ""):
        fail("%s %s: D2 reads %r, not empty (the undone formula)" % (idiom, name, got[2]))
    recalculated = gnumeric_values(saved, c)
    if number(recalculated[0]) != 42 or number(recalculated[1]) != 84 or recalculated[2] != "":
        fail("%s %s: gnumeric recalculates %r" % (idiom, name, recalculated))
    ours = kelmo_recalculated(saved, c)
    if [number(v) for v in ours] != [number(v) for v in recalculated]:
        fail("%s %s: kelmo text --recalc gives %r, gnumeric %r" % (idiom, name, ours, recalculated))
    SAVED.append((idiom, name, saved, c, ours))
    if name in REOPENED:
        reopen(root, idiom, name, display, c)
    print("%s %s: ok %r" % (idiom, name, got))


def csv_date_columns(path):
    """The columns of a CSV holding an ISO date (yyyy-mm-dd) below the first
    row, as Python's csv reads it."""
    import re
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))[1:]
    width = max((len(r) for r in rows), default=0)
    found = []
    for col in range(width):
        values = [r[col] for r in rows if col < len(r) and r[col]]
        if any(re.fullmatch(r"[0-9]{4}-[0-9]{2}-[0-9]{2}", v) for v in values):
            found.append(col)
    if not found:
        fail("%s: no date column found" % path)
    return found


def grid_against_convert(idiom, name, source, shot_path, geometry, tree, date_columns=()):
    """The grid area of the first window render against `kelmo convert
    SOURCE OUT.png --range VISIBLE --recalc` (the cells the window shows whole): at
    the window's scale (one grid unit a pixel) both draw the same, pixel
    for pixel, outside the selected cell with its outline and handle and
    its two header cells, and outside the converted range's closing edge
    (its last four pixel rows and columns, where the converted picture
    draws its closing line and clips a text running on, and the window
    goes on with the next cells)."""
    import re
    xs, ys = geometry["columns"], geometry["rows"]
    ncols, nrows = len(xs) - 2, len(ys) - 2
    visible = "A1:%s%d" % (letters(ncols - 1), nrows)
    out = os.path.join(WORK, "%s-%s-convert.png" % (idiom, os.path.splitext(name)[0]))
    # The editor shows formulas recalculated (files without stored results
    # show them too), so the picture is drawn after a recalculation.
    kelmo("convert", source, out, "--range", visible, "--recalc")
    converted = Image.open(out).convert("RGB")
    shot = Image.open(shot_path).convert("RGB")
    labels = [v.get("text", "") for v in xvfb.shown_views(tree) if v["type"] == "UILabel"]
    shown = [t for t in labels if re.fullmatch(r"[A-Z]{1,3}[0-9]{1,7}", t)]
    if not shown:
        fail("%s %s: no cell reference in the formula bar (%s)" % (idiom, name, labels))
    match = re.fullmatch(r"([A-Z]+)([0-9]+)", shown[0])
    col = ord(match.group(1)[-1]) - 65 if len(match.group(1)) == 1 else 99
    row = int(match.group(2)) - 1
    theirs = xvfb.grid_geometry(converted)
    if not theirs:
        fail("%s %s: no grid in kelmo convert's picture (%s)" % (idiom, name, out))
    ox = xs[0] - theirs["columns"][0]
    height = converted.size[1]
    # The cells of date columns below the header row, and the header
    # cell's text edge shared with them.
    masks = [(xs[col] - ox - 1, ys[1] - (geometry["top"] - theirs["top"]) - 1, xs[col + 1] - ox + 1, height)
             for col in date_columns if col < ncols]
    differ, _ = xvfb.grid_differences(shot, converted, geometry, (col, row), masks)
    if differ:
        fail("%s %s: %d pixels of the window's grid differ from kelmo convert --range %s (%s, %s), first %s"
             % (idiom, name, len(differ), visible, shot_path, out, differ[:5]))
    print("%s %s: the grid area equals kelmo convert --range %s%s" % (
        idiom, name, visible, " outside the date columns %r" % list(date_columns) if date_columns else ""))


def kelmo_recalculated(path, c):
    """C1, D1 and D2 of the first sheet as `kelmo text --recalc` gives them."""
    text = kelmo("text", path, "--recalc")
    rows = []
    for line in text.splitlines():
        if line.startswith("# sheet "):
            if rows:
                break
            continue
        rows.append(line.split("\t"))

    def value(r, k):
        return rows[r][k] if r < len(rows) and k < len(rows[r]) else ""
    return [value(0, c), value(0, c + 1), value(1, c + 1)]


def reopen(root, idiom, name, display, c):
    """kelmo-office started again on the saved file: D1 clicked, the bar
    shows the formula the file keeps."""
    stem = os.path.splitext(name)[0]
    C = letters(c)
    top = json.loads(kelmo("container", "browse", root, "--json"))
    listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))
    tree = os.path.join(WORK, "%s-%s-reopened.jsonl" % (idiom, stem))
    office = launch(root, idiom, display, tree)
    try:
        if idiom == "pad":
            click(display, xvfb.PAD_OPEN_BUTTON)
        click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        click(display, xvfb.browser_point(idiom, row_centre(listing, stem)))
        xvfb.find_view(tree, type="FormulaBar")
        xvfb.wait_still(display)
        shot = os.path.join(WORK, "%s-%s-reopened.png" % (idiom, stem))
        geometry = xvfb.grid_geometry(screenshot(display, shot))
        if idiom == "phone":
            against_harness(root, stem, shot)
        if not geometry:
            fail("%s %s reopened: no grid found in the window (%s)" % (idiom, name, shot))
        click(display, xvfb.cell_centre(geometry, c + 1, 0))
        try:
            xvfb.find_view(tree, text="=SUM(%s1:%s3)*2" % (C, C), type="UITextField", timeout=20)
            xvfb.find_view(tree, text="%s1" % letters(c + 1), type="UILabel", timeout=5)
        except RuntimeError as error:
            fail("%s %s reopened: %s" % (idiom, name, error))
    finally:
        finish(office)
    print("%s %s: reopened, the bar shows the formula" % (idiom, name))


def against_harness(root, stem, shot):
    """The phone window as the saved file reopened shows it, against the
    harness's render of the same steps (`kelmo container browse ... --png`,
    the clock run past the load and its fade)."""
    render = os.path.join(WORK, "phone-%s-harness.png" % stem)
    kelmo("container", "browse", root, "Local Files", stem, "--wait", "2", "--png", render)
    theirs = Image.open(render).convert("RGB")
    ours = Image.open(shot).convert("RGB").crop((0, 0) + theirs.size)
    differ = ImageChops.difference(ours, theirs)
    count = sum(1 for pixel in differ.getdata() if pixel != (0, 0, 0))
    if count:
        fail("phone %s reopened: the window differs from the harness's render in %d pixels (%s, %s)"
             % (stem, count, shot, render))
    print("phone %s reopened: the window equals the harness's render" % stem)


def libreoffice_round():
    """Every saved file recalculated by LibreOffice through UNO
    (calculateAll): C1, D1 and D2 as `kelmo text --recalc` gives them."""
    import libreoffice
    have, reason = libreoffice.available()
    if not have:
        print("LibreOffice's recalculation not checked: " + reason)
        return
    with libreoffice.Session(recalc=True) as office:
        for idiom, name, path, c, ours in SAVED:
            if name.endswith(".csv"):
                doc = office.load(path, FilterName="Text - txt - csv (StarCalc)", FilterOptions="44,34,76,1")
            else:
                doc = office.load(path)
            try:
                doc.calculateAll()
                sheet = doc.getSheets().getByIndex(0)
                cells = [sheet.getCellByPosition(k, r) for k, r in ((c, 0), (c + 1, 0), (c + 1, 1))]
                theirs = [cell.getString() if cell.getString() == "" else cell.getValue() for cell in cells]
            finally:
                doc.close(True)

            def number(v):
                try:
                    return float(v)
                except (TypeError, ValueError):
                    return v
            if [number(v) for v in theirs] != [number(v) for v in ours]:
                fail("%s %s: LibreOffice recalculates %r, kelmo text --recalc %r" % (idiom, name, theirs, ours))
            print("%s %s: LibreOffice recalculates %r as kelmo does" % (idiom, name, theirs))


def encrypted_view_round(display):
    """`kelmo view` of a password-protected XLSX package (its kind shows
    only after decryption): the sheet editor asks for the password in its
    window and then shows the workbook's first cell as openpyxl reads the
    package's source."""
    import openpyxl
    rows = [line.split("\t") for line in open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8")]
    entry = next(r for r in rows if r[0] == "generated/gen-enc-standard-lo.xlsx")
    password = entry[5]
    book = os.path.join(WORK, "protected.xlsx")
    shutil.copyfile(os.path.join(CORPUS, entry[0]), book)
    first = openpyxl.load_workbook(os.path.join(CORPUS, FILES[0][0])).active.cell(row=1, column=1).value
    tree = os.path.join(WORK, "protected-views.jsonl")
    viewer = subprocess.Popen([KELMO, "view", book], env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree),
                              stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        try:
            ok = xvfb.find_view(tree, text="OK", type="UIButton")
            xvfb.find_view(tree, text="Please enter the password to open the file")
        except RuntimeError as error:
            fail("kelmo view of a protected workbook: no password prompt: %s" % error)
        xvfb.wait_still(display)
        xdo(display, "type", "--delay", "60", password)
        click(display, ok)
        try:
            xvfb.find_view(tree, type="FormulaBar")
            xvfb.find_view(tree, text=str(first), type="UITextField", timeout=30)
        except RuntimeError as error:
            fail("kelmo view of a protected workbook: not the sheet editor with A1 %r: %s" % (first, error))
        xdo(display, "key", "ctrl+w")
        viewer.wait(timeout=30)
    finally:
        if viewer.poll() is None:
            viewer.kill()
        viewer.communicate()
    print("kelmo view of a protected workbook: the sheet editor, A1 %r" % first)


def view_round(display):
    """`kelmo view BOOK -o OUT`: the same screen in a window of its own; a
    value typed and saved to OUT, read back with openpyxl."""
    import openpyxl
    book = os.path.join(WORK, "view.xlsx")
    out = os.path.join(WORK, "view-out.xlsx")
    shutil.copyfile(os.path.join(CORPUS, FILES[0][0]), book)
    viewer = subprocess.Popen([KELMO, "view", book, "-o", out], env=dict(os.environ, DISPLAY=display),
                              stderr=subprocess.PIPE, text=True, errors="replace")
    try:
        time.sleep(3.0)
        shot = os.path.join(WORK, "view-open.png")
        geometry = xvfb.grid_geometry(screenshot(display, shot))
        if not geometry:
            fail("kelmo view: no grid found in the window (%s)" % shot)
        click(display, xvfb.cell_centre(geometry, 3, 2))
        click(display, (max(geometry["columns"]) * 0.75, geometry["top"] - 14))
        xdo(display, "type", "--delay", "60", "=B1*2")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
        xdo(display, "key", "ctrl+w")
        viewer.wait(timeout=30)
    finally:
        if viewer.poll() is None:
            viewer.kill()
        _, errors = viewer.communicate()
    value = openpyxl.load_workbook(out).active.cell(row=3, column=4).value
    if value != "=B1*2":
        fail("kelmo view: D3 of OUT reads %r; stderr %s" % (value, errors[-2000:]))
    print("kelmo view: ok")


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    for source, name in FILES:
        one_round("pad", source, name, display)
    one_round("phone", FILES[0][0], FILES[0][1], display)
    view_round(display)
    encrypted_view_round(display)
finally:
    server.terminate()
    server.wait()
libreoffice_round()
print("ok")
