"""sheet_tabs_xvfb.py OFFICE KELMO CORPUS WORK: see sheet_tabs_xvfb.sh.

A corpus workbook of nine sheets whose formulas name other sheets, made
ready by openpyxl: Sheet2, Sheet4, Sheet5 and Sheet9 hidden, Sheet3
protected, tab colours on Sheet3 (dark), Sheet6 (light) and Sheet7.

Pad: the strip shows Sheet1, Sheet3, Sheet6, Sheet7, Sheet8 and "+" (each
tab found by the notches between its slants; the fill left of each name is
the selected tab's colour, or the gradient from grey 0.6 to the file's
colour, within 2 per channel; the light lock on the protected dark tab).
A click shows Sheet7 (the title's lower line names it); "+" proposes
Sheet10, OK; a double click on Sheet8, Rename, "Q1 Sales", OK; Sheet1
pressed past the long press and dragged two places; a double click on
Sheet3, Delete; Control+S.

Phone: the toolbar's Worksheets item opens the list on Sheet1's page; two
swipes and a tap open Sheet3; the list again, Edit, New Sheet, OK; the list
again, Edit, a swipe, the delete button of Sheet9's page, OK; a swipe,
Rename Sheet, "Q1 Sales", OK; Done, Done; Control+S.

openpyxl then reads the names, order and states each round expects (the
hidden sheets in their places, still hidden; the new sheet empty; Sheet7's
formula naming "Q1 Sales"), and LibreOffice through UNO (calculateAll)
recalculates every formula to the value `kelmo text --recalc` gives."""

import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SOURCE = "poi/spreadsheet/51998.xlsx"
HIDDEN = ("Sheet2", "Sheet4", "Sheet5", "Sheet9")
COLOURS = {"Sheet3": "FF7A1F1F", "Sheet6": "FFF2D04B", "Sheet7": "FF3C8DD9"}
STRIP_TAG, LIST_TAG = 104, 20160804
GREY = 0.6 * 255
SAVED = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def xdo(display, *arguments):
    return subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True,
                          timeout=30, capture_output=True, text=True).stdout


def click(display, point, pause=0.8, repeat=1):
    xdo(display, "mousemove", str(int(point[0])), str(int(point[1])), "click", "--repeat", str(repeat),
        "--delay", "90", "1")
    time.sleep(pause)


def press_and_drag(display, start, end, hold=1.2, step=6, pause=0.04):
    """Down at START, held past the long press, moved in steps to END (the
    slides of the neighbours finish on the way), then up."""
    y = int(start[1])
    xdo(display, "mousemove", str(int(start[0])), str(y), "mousedown", "1")
    time.sleep(hold)
    x = int(start[0])
    direction = 1 if end[0] >= start[0] else -1
    while (end[0] - x) * direction > 0:
        x += direction * min(step, abs(end[0] - x))
        xdo(display, "mousemove", str(x), str(y))
        time.sleep(pause)
    time.sleep(0.6)
    xdo(display, "mouseup", "1")
    time.sleep(1.0)


def swipe(display, y, x_from, x_to):
    xdo(display, "mousemove", str(x_from), str(y), "mousedown", "1")
    steps = 8
    for i in range(1, steps + 1):
        xdo(display, "mousemove", str(int(x_from + (x_to - x_from) * i / steps)), str(y))
        time.sleep(0.03)
    xdo(display, "mouseup", "1")
    time.sleep(1.2)


def screenshot(display, path):
    for attempt in range(3):
        done = subprocess.run(["import", "-display", display, "-window", "root", path], capture_output=True,
                              timeout=60)
        if done.returncode == 0:
            return Image.open(path).convert("RGB")
        time.sleep(0.5)
    fail("import could not take a screenshot: %s" % done.stderr.decode(errors="replace")[-300:])


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


def view(tree, **kinds):
    try:
        return xvfb.find_view(tree, timeout=20, **kinds)
    except RuntimeError as error:
        fail(str(error))


def views(tree, type=None, tag=None):
    return [v for v in xvfb.shown_views(tree) if (type is None or v["type"] == type)
            and (tag is None or v["tag"] == tag)]


def wait_title(tree, name, what):
    """The title's lower line (label tag 2) names the sheet shown."""
    deadline = time.time() + 20
    while time.time() < deadline:
        if any(v.get("text") == name for v in views(tree, "UILabel", 2)):
            return
        time.sleep(0.2)
    fail("%s: the title's lower line reads %r, not %r"
         % (what, [v.get("text") for v in views(tree, "UILabel", 2)], name))


def launch(root, idiom, display, tree):
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom],
                              env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree), stderr=subprocess.PIPE,
                              text=True, errors="replace")
    xdo(display, "search", "--sync", "--onlyvisible", "--name", "Kelmo")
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


def prepare(root):
    import openpyxl
    kelmo("container", "init", root)
    target = os.path.join(root, "Documents", "Tabs.xlsx")
    book = openpyxl.load_workbook(os.path.join(CORPUS, SOURCE))
    for name in HIDDEN:
        book[name].sheet_state = "hidden"
    book["Sheet3"].protection.sheet = True
    for name, colour in COLOURS.items():
        book[name].sheet_properties.tabColor = colour
    book.active = 0
    book.save(target)
    os.chmod(target, 0o600)
    return target


def open_tabs(display, idiom, root, tree):
    top = json.loads(kelmo("container", "browse", root, "--json"))
    listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))
    if idiom == "pad":
        click(display, xvfb.PAD_OPEN_BUTTON)
    click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
    click(display, xvfb.browser_point(idiom, row_centre(listing, "Tabs")), 2.5)
    wait_title(tree, "Sheet1", idiom + " open")
    xvfb.wait_still(display)


def tab_lefts(image, strip):
    """The left ends of the tabs and of "+" (window x), and the right end of
    "+" (the strip's end when "+" reaches past it): the background shows in the notch between one tab's right slant and
    the next one's left slant, centred 10 right of the next tab's left end,
    on the row 31 points down."""
    y = int(strip["y"]) + 31
    runs, start = [], None
    for x in range(int(strip["x"]), int(strip["x"] + strip["w"])):
        dark = max(image.getpixel((x, y))) < 40
        if dark and start is None:
            start = x
        if not dark and start is not None:
            runs.append((start, x - 1))
            start = None
    if start is not None:
        runs.append((start, int(strip["x"] + strip["w"]) - 1))
    if len(runs) < 2 or runs[0][0] != int(strip["x"]):
        fail("no tabs found along the strip's row %d: %r" % (y, runs))
    right = int(strip["x"] + strip["w"]) - 1
    # "+" may reach past the strip's right end: then no background follows.
    notches = runs[1:-1] if runs[-1][1] == right else runs[1:]
    lefts = [int(strip["x"])] + [round((a + b) / 2 - 10) for a, b in notches]
    return lefts, runs[-1][0] if runs[-1][1] == right else right + 1


def centre(lefts, end, index, strip):
    right = lefts[index + 1] if index + 1 < len(lefts) else end
    return ((lefts[index] + right) / 2, strip["y"] + 20)


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (2, 4, 6))


def check_fill(image, strip, left, name, selected, what):
    """Left of the name (28 points in, halfway down): the tab's colour when
    selected, else the gradient from grey 0.6 at the top to it."""
    colour = rgb(COLOURS[name]) if name in COLOURS else (229.5, 229.5, 229.5)
    row = 20
    t = (row + 0.5) / strip["h"]
    want = colour if selected else tuple(GREY + t * (c - GREY) for c in colour)
    got = image.getpixel((left + 28, int(strip["y"]) + row))
    if any(abs(g - w) > 2 for g, w in zip(got, want)):
        fail("%s: tab %s is filled %r, not %r" % (what, name, got, tuple(round(w) for w in want)))


def pad_round(display):
    root = os.path.join(WORK, "pad")
    target = prepare(root)
    tree = os.path.join(WORK, "pad-views.jsonl")
    office = launch(root, "pad", display, tree)
    shots = os.path.join(WORK, "pad")
    try:
        open_tabs(display, "pad", root, tree)
        strip = next((v for v in views(tree, tag=STRIP_TAG)), None)
        if not strip:
            fail("pad: no tab strip (tag 104) in the window")
        image = screenshot(display, shots + "-open.png")
        lefts, end = tab_lefts(image, strip)
        visible = ["Sheet1", "Sheet3", "Sheet6", "Sheet7", "Sheet8"]
        if len(lefts) != len(visible) + 1:
            fail("pad: %d tabs and '+' found, not %d (%s)" % (len(lefts), len(visible) + 1, shots + "-open.png"))
        for i, name in enumerate(visible):
            check_fill(image, strip, lefts[i], name, i == 0, "pad open")
        # The light lock 10 points from the protected dark tab's corner.
        right = lefts[2]
        box = image.crop((right - 30, int(strip["y"]) + 10, right - 10, int(strip["y"]) + 30))
        if sum(1 for p in box.getdata() if min(p) > 215) < 20:
            fail("pad: no light lock on Sheet3's tab (%s)" % (shots + "-open.png"))
        print("pad: the strip shows %s in their colours, the lock on Sheet3" % visible)

        # A click shows Sheet7, its tab now solid.
        click(display, centre(lefts, end, 3, strip), 1.0)
        wait_title(tree, "Sheet7", "pad click")
        xvfb.wait_still(display)
        check_fill(screenshot(display, shots + "-click.png"), strip, lefts[3], "Sheet7", True, "pad click")
        # "+": the prompt proposes the first free name.
        click(display, (lefts[-1] + (end - lefts[-1]) / 2, strip["y"] + 20), 1.0)
        view(tree, text="Sheet10", type="UITextField")
        click(display, view(tree, text="OK", type="UIButton"), 1.0)
        wait_title(tree, "Sheet10", "pad new sheet")
        # A double click on Sheet8, Rename, a new name.
        click(display, centre(lefts, end, 4, strip), 1.0, repeat=2)
        click(display, view(tree, text="Rename", type="UIButton"), 1.0)
        view(tree, text="Sheet8", type="UITextField")
        xdo(display, "key", "ctrl+a")
        xdo(display, "type", "--delay", "60", "Q1 Sales")
        time.sleep(0.3)
        click(display, view(tree, text="OK", type="UIButton"), 1.0)
        wait_title(tree, "Q1 Sales", "pad rename")
        xvfb.wait_still(display)
        # Sheet1 pressed and dragged past Sheet3 and Sheet6.
        image = screenshot(display, shots + "-renamed.png")
        lefts, end = tab_lefts(image, strip)
        widths = [lefts[i + 1] - lefts[i] for i in range(len(lefts) - 1)]
        start = centre(lefts, end, 0, strip)
        # Past half its width beyond Sheet3's place, short of it beyond
        # Sheet6's.
        press_and_drag(display, start, (start[0] + widths[1] + widths[0] / 2 + widths[2] / 2, start[1]))
        xvfb.wait_still(display)
        image = screenshot(display, shots + "-dragged.png")
        lefts, end = tab_lefts(image, strip)
        if len(lefts) != 7:
            fail("pad: after the drag %d tabs and '+' (%s)" % (len(lefts), shots + "-dragged.png"))
        # Sheet3 first now: its colour, unselected (Sheet1 is).
        check_fill(image, strip, lefts[0], "Sheet3", False, "pad drag")
        check_fill(image, strip, lefts[2], "Sheet1", True, "pad drag")
        # A double click on Sheet3, Delete.
        click(display, centre(lefts, end, 0, strip), 1.0, repeat=2)
        click(display, view(tree, text="Delete", type="UIButton"), 1.5)
        wait_title(tree, "Sheet6", "pad delete")
        xdo(display, "key", "ctrl+s")
        time.sleep(2.5)
        screenshot(display, shots + "-saved.png")
    finally:
        errors = finish(office)
    expect = [("Sheet2", "hidden"), ("Sheet4", "hidden"), ("Sheet5", "hidden"), ("Sheet6", "visible"),
              ("Sheet1", "visible"), ("Sheet7", "visible"), ("Q1 Sales", "visible"), ("Sheet9", "hidden"),
              ("Sheet10", "visible")]
    read_back("pad", target, expect, errors)


def phone_round(display):
    root = os.path.join(WORK, "phone")
    target = prepare(root)
    tree = os.path.join(WORK, "phone-views.jsonl")
    office = launch(root, "phone", display, tree)
    shots = os.path.join(WORK, "phone")

    def open_list(page):
        bar = sorted((v for v in views(tree, "UIBarItemView") if v["y"] >= 600), key=lambda v: v["x"])
        if len(bar) < 3:
            fail("phone: no Worksheets item on the toolbar")
        item = bar[2]
        click(display, (item["x"] + item["w"] / 2, item["y"] + item["h"] / 2), 1.5)
        view(tree, tag=LIST_TAG)
        name(page, "phone list")

    def name(text, what):
        deadline = time.time() + 20
        while time.time() < deadline:
            if any(v.get("text") == text and v["y"] < 60 for v in views(tree, "UILabel")):
                return
            time.sleep(0.2)
        fail("%s: the list names %r, not %r" % (what, [v.get("text") for v in views(tree, "UILabel")
                                                        if v["y"] < 60], text))

    def tap_item(title):
        click(display, view(tree, text=title, type="UIBarItemView"), 1.0)

    try:
        open_tabs(display, "phone", root, tree)
        open_list("Sheet1")
        screenshot(display, shots + "-list.png")
        # Two swipes (past the hidden Sheet2, a page of its own) and a tap.
        swipe(display, 300, 300, 60)
        name("Sheet2", "phone swipe")
        swipe(display, 300, 300, 60)
        name("Sheet3", "phone swipe")
        click(display, (187, 300), 1.5)
        if views(tree, tag=LIST_TAG):
            fail("phone: the tap left the list up")
        wait_title(tree, "Sheet3", "phone tap")
        # New Sheet: the proposed name, OK; the list closes on it.
        open_list("Sheet3")
        tap_item("Edit")
        tap_item("New Sheet")
        view(tree, text="Sheet10", type="UITextField")
        click(display, view(tree, text="OK", type="UIButton"), 1.5)
        wait_title(tree, "Sheet10", "phone new sheet")
        # Delete Sheet9 through its page's button; rename Sheet8.
        open_list("Sheet10")
        tap_item("Edit")
        swipe(display, 300, 60, 300)
        name("Sheet9", "phone swipe back")
        buttons = [v for v in views(tree, "UIButton") if v["w"] == 25 and v["h"] == 25 and 0 <= v["x"] < 375]
        if not buttons:
            fail("phone: no delete button in edit mode (%s)" % (shots + "-edit.png"))
        screenshot(display, shots + "-edit.png")
        button = buttons[0]
        click(display, (button["x"] + 12, button["y"] + 12), 1.0)
        view(tree, text="Are you sure you wish to delete this sheet?")
        click(display, view(tree, text="OK", type="UIButton"), 1.5)
        name("Sheet10", "phone delete")
        swipe(display, 300, 60, 300)
        name("Sheet8", "phone swipe to Sheet8")
        tap_item("Rename Sheet")
        view(tree, text="Sheet8", type="UITextField")
        xdo(display, "key", "ctrl+a")
        xdo(display, "type", "--delay", "60", "Q1 Sales")
        time.sleep(0.3)
        click(display, view(tree, text="OK", type="UIButton"), 1.5)
        name("Q1 Sales", "phone rename")
        tap_item("Done")
        tap_item("Done")
        if views(tree, tag=LIST_TAG):
            fail("phone: Done, Done left the list up")
        wait_title(tree, "Q1 Sales", "phone done")
        xdo(display, "key", "ctrl+s")
        time.sleep(2.5)
        screenshot(display, shots + "-saved.png")
    finally:
        errors = finish(office)
    expect = [("Sheet1", "visible"), ("Sheet2", "hidden"), ("Sheet3", "visible"), ("Sheet4", "hidden"),
              ("Sheet5", "hidden"), ("Sheet6", "visible"), ("Sheet7", "visible"), ("Q1 Sales", "visible"),
              ("Sheet10", "visible")]
    read_back("phone", target, expect, errors)


def read_back(idiom, target, expect, errors):
    import openpyxl
    book = openpyxl.load_workbook(target)
    got = [(s.title, s.sheet_state) for s in book.worksheets]
    if got != expect:
        fail("%s: openpyxl reads %r, not %r; stderr %s" % (idiom, got, expect, errors[-1500:]))
    fresh = book["Sheet10"]
    if any(c.value is not None for row in fresh.iter_rows() for c in row):
        fail("%s: the new sheet is not empty" % idiom)
    formula = book["Sheet7"]["B1"].value
    if formula != "='Q1 Sales'!A1":
        fail("%s: Sheet7's formula reads %r after the rename" % (idiom, formula))
    colours = {s.title: s.sheet_properties.tabColor.rgb for s in book.worksheets
               if s.sheet_properties.tabColor is not None}
    for name, colour in COLOURS.items():
        if name in colours and colours[name] != colour:
            fail("%s: %s's tab colour reads %r" % (idiom, name, colours[name]))
    SAVED.append((idiom, target))
    print("%s: openpyxl reads %r" % (idiom, got))


def kelmo_values(path):
    values, sheet, row = {}, None, 0
    for line in kelmo("text", path, "--recalc").split("\n"):
        if line.startswith("# sheet "):
            sheet, row = line[len("# sheet "):], 0
            continue
        if sheet is not None:
            for col, value in enumerate(line.split("\t")):
                values[(sheet, row, col)] = value
            row += 1
    return values


def libreoffice_round():
    import openpyxl
    import libreoffice
    have, reason = libreoffice.available()
    if not have:
        print("LibreOffice's recalculation not checked: " + reason)
        return
    with libreoffice.Session(recalc=True) as office:
        for idiom, path in SAVED:
            ours = kelmo_values(path)
            book = openpyxl.load_workbook(path)
            doc = office.load(path)
            compared = 0
            try:
                doc.calculateAll()
                sheets = doc.getSheets()
                if list(sheets.getElementNames()) != book.sheetnames:
                    fail("%s: LibreOffice reads the sheets %r" % (idiom, list(sheets.getElementNames())))
                for sheet in book.worksheets:
                    theirs_sheet = sheets.getByName(sheet.title)
                    for row in sheet.iter_rows():
                        for cell in row:
                            if not (isinstance(cell.value, str) and cell.value.startswith("=")):
                                continue
                            theirs = theirs_sheet.getCellByPosition(cell.column - 1, cell.row - 1).getString()
                            mine = ours.get((sheet.title, cell.row - 1, cell.column - 1), "")
                            if theirs != mine:
                                fail("%s: %s!%s %s: LibreOffice recalculates %r, kelmo text --recalc %r"
                                     % (idiom, sheet.title, cell.coordinate, cell.value, theirs, mine))
                            compared += 1
            finally:
                doc.close(True)
            if compared == 0:
                fail("%s: no formula left to recalculate" % idiom)
            print("%s: LibreOffice recalculates %d formulas as kelmo does" % (idiom, compared))


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    pad_round(display)
    phone_round(display)
finally:
    server.terminate()
    server.wait()
libreoffice_round()
print("ok")
