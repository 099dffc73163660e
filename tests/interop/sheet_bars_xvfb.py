"""sheet_bars_xvfb.py OFFICE KELMO CORPUS WORK: see sheet_bars_xvfb.sh. On the
pad the saving edit goes through the format bar's Save segment, then the
close asks nothing; on the phone through Close and the prompt's Save. With
Save As allowed (the container's default) the Save segment asks "Save the
current file, or choose another filename to save as." and its Save saves;
with enableSaveAs 0 (the XLS rounds) it saves without asking. The
prompts' buttons are found in the window's view list. On the phone the
toolbar's Save menu holds Save, Save As and Close (Save and Close without
Save As), its labels read from the view list; (XLSX) the toolbar's
full-screen item hides the navigation bar and the headers and, pressed
again, brings them back."""

import hashlib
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
import libreoffice  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
ROUNDS = [("pad", "generated/gen-xlsx-openpyxl.xlsx", "Alpha.xlsx"),
          ("pad", "generated/gen-xls-xlwt.xls", "Bravo.xls"),
          ("phone", "generated/gen-xlsx-openpyxl.xlsx", "Charlie.xlsx"),
          ("phone", "generated/gen-xls-xlwt.xls", "Delta.xls")]
# The editor's prompts (EditorAlertPanel): a card 360 wide centred in the
# window, its buttons in one row ("Don't Save", "Save", "Cancel").
CARD, PADDING, TITLE, MESSAGE, BUTTON = 360, 16, 26, 40, 36


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def xdo(display, *arguments):
    return subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True,
                          timeout=30, capture_output=True, text=True).stdout


def click(display, point, pause=0.8):
    xdo(display, "mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
    time.sleep(pause)


def screenshot(display, path):
    # import now and then fails to grab a window being redrawn: try again.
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


def grid_top(image):
    """The header strips' top edge (None when no grid shows)."""
    width, height = image.size
    for y in range(height):
        if image.getpixel((5, y)) == (204, 204, 204) and image.getpixel((20, y)) == (204, 204, 204):
            return y
    return None


def header_ink(image, top):
    """Dark pixels (letters) along the column header strip under TOP."""
    strip = image.crop((40, int(top) + 2, min(image.size[0], 370), int(top) + 17))
    return sum(1 for pixel in strip.getdata() if max(pixel) < 100)


def full_screen_round(display, tree, shots, name):
    """(5) The phone toolbar's second page, its full-screen item: the
    navigation bar (Close, the title) and the headers go; again, and they
    come back."""
    def state(tag):
        views = xvfb.shown_views(tree)
        grid = [v for v in views if v["type"] == "GridView"]
        bar = any(v.get("text") == "Close" for v in views)
        return bar, grid[-1]["y"] if grid else None
    bar, grid_y = state("before")
    before = screenshot(display, shots + "-before-full.png")
    if not bar or grid_y is None or not header_ink(before, grid_y):
        fail("phone %s: no bar, grid or headers before full screen (%s)" % (name, shots + "-before-full.png"))
    items = sorted((v for v in xvfb.shown_views(tree) if v["type"] == "UIBarItemView" and v["y"] >= 600),
                   key=lambda v: v["x"])
    if not items:
        fail("phone %s: no toolbar items" % name)
    first = (items[0]["x"] + items[0]["w"] / 2, items[0]["y"] + items[0]["h"] / 2)
    # The toolbar's pages: a swipe to the left shows the second.
    xdo(display, "mousemove", "300", str(int(first[1])), "mousedown", "1")
    for x in (260, 220, 180, 140, 100, 60):
        xdo(display, "mousemove", str(x), str(int(first[1])))
        time.sleep(0.05)
    xdo(display, "mouseup", "1")
    xvfb.wait_still(display)
    # A tap while the pages still settle stops them instead: tap until the
    # bar goes (at most three times).
    for _ in range(3):
        click(display, first, 1.0)
        deadline = time.time() + 5
        while state("full")[0] and time.time() < deadline:
            time.sleep(0.2)
        if not state("full")[0]:
            break
    xvfb.wait_still(display)
    bar, full_y = state("full")
    shot = screenshot(display, shots + "-full.png")
    if bar or full_y is None or full_y >= grid_y or header_ink(shot, full_y):
        fail("phone %s: full screen kept the bar (%s) or the headers (grid at %r, was %r; header ink %d) (%s)"
             % (name, bar, full_y, grid_y, header_ink(shot, full_y or 0), shots + "-full.png"))
    click(display, first, 1.5)
    xvfb.wait_still(display)
    bar, back_y = state("back")
    shot = screenshot(display, shots + "-back.png")
    if not bar or back_y != grid_y or not header_ink(shot, back_y):
        fail("phone %s: the bar and headers did not come back (%s)" % (name, shots + "-back.png"))
    print("phone %s: full screen hides the bar and headers and brings them back" % name)


def dimmed(image, size):
    """Whether a prompt's backdrop darkens the window: an empty cell left of
    the centred card is white without one."""
    x, y = size[0] // 2 - CARD // 2 - 20, size[1] // 2 + 150
    return max(image.getpixel((x, y))) < 235


def window_size(display):
    window = xdo(display, "search", "--onlyvisible", "--name", "Kelmo").split()[0]
    shell = xdo(display, "getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
    return int(values["WIDTH"]), int(values["HEIGHT"])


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


def save_menu_round(display, tree, shots, name, save_as, away):
    """(3) The phone toolbar's Save menu, its first item: its sub-items read
    Save, Save As and Close, without enableSaveAs Save and Close (their
    labels in the view list); a tap on the grid closes it."""
    items = sorted((v for v in xvfb.shown_views(tree) if v["type"] == "UIBarItemView" and v["y"] >= 600),
                   key=lambda v: v["x"])
    if not items:
        fail("phone %s: no toolbar items" % name)
    xvfb.wait_still(display)
    # A tap while the toolbar's pages still settle stops them instead: tap
    # until the menu opens (at most three times).
    labels = []
    for _ in range(3):
        click(display, (items[0]["x"] + items[0]["w"] / 2, items[0]["y"] + items[0]["h"] / 2), 1.0)
        deadline = time.time() + 5
        while time.time() < deadline and not labels:
            labels = [v.get("text") for v in xvfb.shown_views(tree) if v["type"] == "PopupMenuViewPart"]
            time.sleep(0.2)
        if labels:
            break
    screenshot(display, shots + "-save-menu.png")
    expected = ["Save", "Save As", "Close"] if save_as else ["Save", "Close"]
    if labels != expected:
        fail("phone %s: the Save menu reads %r, not %r (%s)" % (name, labels, expected, shots + "-save-menu.png"))
    click(display, away, 1.0)
    deadline = time.time() + 10
    while any(v["type"] == "PopupMenuViewPart" for v in xvfb.shown_views(tree)):
        if time.time() > deadline:
            fail("phone %s: a tap on the grid left the Save menu open" % name)
        time.sleep(0.2)
    print("phone %s: the Save menu reads %s" % (name, ", ".join(labels)))


def open_book(display, idiom, top, listing, stem, first):
    # Each tap waits for a still screen: a tap during the browser's slide
    # (after a close, on a loaded machine) is lost.
    xvfb.wait_still(display)
    if idiom == "pad":
        click(display, xvfb.PAD_OPEN_BUTTON)
        xvfb.wait_still(display)
    if first or idiom == "phone":
        click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        xvfb.wait_still(display)
    click(display, xvfb.browser_point(idiom, row_centre(listing, stem)))
    time.sleep(2.5)


def close(display, idiom):
    # The phone's Close item at the navigation bar's left; the pad closes
    # with the desktop's Control+W (its left item is the shell's).
    if idiom == "phone":
        click(display, (30, 22), 1.0)
    else:
        xdo(display, "key", "ctrl+w")
        time.sleep(1.0)


def read_cell(path, row, col):
    if path.endswith(".xlsx"):
        import openpyxl
        return openpyxl.load_workbook(path).active.cell(row=row + 1, column=col + 1).value
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    return sheet.cell_value(row, col) if row < sheet.nrows and col < sheet.row_len(row) else None


def one_round(idiom, source, name, display):
    root = os.path.join(WORK, "%s-%s" % (idiom, name))
    kelmo("container", "init", root)
    target = os.path.join(root, "Documents", name)
    shutil.copyfile(os.path.join(CORPUS, source), target)
    os.chmod(target, 0o600)
    original = digest(target)
    top = json.loads(kelmo("container", "browse", root, "--json"))
    listing = json.loads(kelmo("container", "browse", root, "Local Files", "--json"))
    stem = os.path.splitext(name)[0]
    # The container allows Save As unless told not to; the XLS rounds do
    # not allow it: the pad's Save segment saves without asking, the
    # phone's Save menu holds Save and Close.
    save_as = not name.endswith(".xls")
    if not save_as:
        kelmo("container", "config", root, "set", "enableSaveAs=0")
    tree = os.path.join(WORK, "%s-%s-views.jsonl" % (idiom, stem))
    office = launch(root, idiom, display, tree)
    shots = os.path.join(WORK, "%s-%s" % (idiom, stem))
    try:
        size = window_size(display)
        open_book(display, idiom, top, listing, stem, True)
        image = screenshot(display, shots + "-open.png")
        grid = grid_top(image)
        if grid is None:
            fail("%s %s: no grid in the window (%s)" % (idiom, name, shots + "-open.png"))
        field = (size[0] * 0.75, grid - 14)
        label = (20, grid - 14)
        if idiom == "phone":
            save_menu_round(display, tree, shots, name, save_as, (size[0] * 0.6, grid + 60))
        if idiom == "phone" and name.endswith(".xlsx"):
            full_screen_round(display, tree, shots, name)
        # (1) An edit, Close, "Don't Save": the file untouched, the browser
        # back.
        click(display, (size[0] * 0.6, grid + 60))
        click(display, field)
        xdo(display, "type", "--delay", "60", "77")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        close(display, idiom)
        screenshot(display, shots + "-prompt.png")
        try:
            click(display, xvfb.find_view(tree, text="Don't Save", type="UIButton", timeout=20), 1.5)
        except RuntimeError as error:
            fail("%s %s: no \"Don't Save\" in the close prompt: %s" % (idiom, name, error))
        back = screenshot(display, shots + "-closed.png")
        if digest(target) != original:
            fail("%s %s: \"Don't Save\" changed the file" % (idiom, name))
        if grid_top(back) is not None:
            fail("%s %s: the sheet still shows after \"Don't Save\" (%s)" % (idiom, name, shots + "-closed.png"))
        # (2) Again: "Goto Cell" from the reference label, B45, OK; 99 typed
        # there; Close, "Save".
        if idiom == "phone":
            # The phone's close goes back to the folder's listing, whose rows
            # may have moved since it was read: the workbook's row is tapped
            # where the window shows it (a tap at a place read before could
            # open the folder's other file).
            xvfb.wait_still(display)
            click(display, xvfb.find_view(tree, text=stem, timeout=30))
            time.sleep(2.5)
        else:
            open_book(display, idiom, top, listing, stem, False)
        # A loaded machine loads the workbook late.
        deadline = time.time() + 60
        while grid_top(screenshot(display, shots + "-again.png")) is None and time.time() < deadline:
            time.sleep(1.0)
        if grid_top(screenshot(display, shots + "-again.png")) is None:
            fail("%s %s: the workbook did not open again" % (idiom, name))
        click(display, label)
        xdo(display, "type", "--delay", "60", "B45")
        xdo(display, "key", "Return")
        time.sleep(1.0)
        xvfb.wait_still(display, timeout=120)
        screenshot(display, shots + "-goto.png")
        click(display, field)
        xdo(display, "type", "--delay", "60", "99")
        xdo(display, "key", "Return")
        time.sleep(0.4)
        if idiom == "pad":
            # (3) The format bar's Save segment (the bar's first item, above
            # the formula bar).
            click(display, (32, grid - 50), 1.0)
            if save_as:
                # With Save As allowed it asks, and its Save saves.
                try:
                    xvfb.find_view(tree, text="Save the current file, or choose another filename to save as.",
                                   timeout=20)
                    click(display, xvfb.find_view(tree, text="Save", type="UIButton", timeout=10), 1.0)
                except RuntimeError as error:
                    fail("%s %s: the Save segment with Save As allowed: %s" % (idiom, name, error))
            elif dimmed(screenshot(display, shots + "-save-segment.png"), size):
                # Without Save As it saves at once.
                fail("%s %s: the Save segment asked without Save As (%s)" % (idiom, name, shots + "-save-segment.png"))
            time.sleep(2.0)
            if digest(target) == original:
                fail("%s %s: the Save segment saved nothing (%s)" % (idiom, name, shots + "-save-segment.png"))
            # Saved: the close asks nothing.
            close(display, idiom)
        else:
            close(display, idiom)
            # Return presses the prompt's default, "Save".
            xdo(display, "key", "Return")
            time.sleep(2.0)
            xvfb.wait_still(display, timeout=120)
        shot = screenshot(display, shots + "-saved.png")
        if grid_top(shot) is not None:
            fail("%s %s: the sheet still shows after the close (%s)" % (idiom, name, shots + "-saved.png"))
    finally:
        errors = finish(office)
    value = read_cell(target, 44, 1)
    try:
        number = float(value)
    except (TypeError, ValueError):
        number = None
    if number != 99:
        fail("%s %s: B45 reads %r, not 99; stderr %s" % (idiom, name, value, errors[-2000:]))
    outdir = os.path.join(WORK, "lo-%s-%s" % (idiom, stem))
    os.makedirs(outdir)
    converted = libreoffice.convert([target], "csv", outdir)
    if not converted:
        fail("%s %s: LibreOffice did not open the saved file" % (idiom, name))
    print("%s %s: ok" % (idiom, name))


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    for idiom, source, name in ROUNDS:
        one_round(idiom, source, name, display)
finally:
    server.terminate()
    server.wait()
print("ok")
