"""browser_files_xvfb.py OFFICE KELMO WORK CORPUS: see browser_files_xvfb.sh."""
import hashlib
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import libreoffice  # noqa: E402
import docx  # noqa: E402
import openpyxl  # noqa: E402
import xlrd  # noqa: E402
import zipfile  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

OFFICE, KELMO, WORK, CORPUS = sys.argv[1:5]
# The phone's portrait screen, 375 by 667 points, at the screen's top left.
# Bars: the navigation bar 44 high, the toolbar 44 high at the bottom (its
# items: settings, new folder, organise, delete, help). Rows are 70 high,
# a section header 28.
WIDTH, HEIGHT = 375, 667
BACK = (40, 22)
ADD = (355, 22)
SAVE = (340, 22)
TOOL_Y = 645
NEW_FOLDER, ORGANISE, DELETE = (108, TOOL_Y), (187, TOOL_Y), (266, TOOL_Y)
# The edit modes' bars: Move and Copy (or Delete) at the left; a picking
# screen's Choose at the right.
MOVE, COPY, DELETE_SELECTED, CHOOSE = (58, TOOL_Y), (183, TOOL_Y), (40, TOOL_Y), (300, TOOL_Y)
# The alert card (EditorAlertPanel): 343 wide, centred; the buttons of a
# sheet of more than three stand in a column of 36-point rows under a
# 16 + 26 + 40 head, others in one row.
CARD_PADDING, CARD_TITLE, CARD_MESSAGE, CARD_BUTTON = 16, 26, 40, 36
# Save As: the name field, its clear button and the Location row.
NAME_CLEAR, NAME_FIELD, LOCATION = (295, 104), (150, 104), (187, 195)
# The Save As folder list: Documents first, then its folders.
FOLDER_ROW = {"Documents": (187, 84), "Reports": (187, 128)}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def sheet_button(index, count):
    height = CARD_PADDING + CARD_TITLE + CARD_MESSAGE + CARD_BUTTON * count + CARD_PADDING
    top = (HEIGHT - height) // 2
    return WIDTH // 2, top + CARD_PADDING + CARD_TITLE + CARD_MESSAGE + CARD_BUTTON * index + CARD_BUTTON // 2


def row_button(index, count):
    """A card's button when its buttons stand in a row (alerts, and sheets
    of three buttons or fewer)."""
    width = min(360, WIDTH - 2 * CARD_PADDING)
    height = CARD_PADDING + CARD_TITLE + CARD_MESSAGE + CARD_BUTTON + CARD_PADDING
    left, top = (WIDTH - width) // 2, (HEIGHT - height) // 2
    each = (width - 2 * CARD_PADDING) / count
    return int(left + CARD_PADDING + each * index + each / 2), top + CARD_PADDING + CARD_TITLE + CARD_MESSAGE + \
        CARD_BUTTON // 2


def row_centre(index, headers, rows_before=0):
    """The centre of a row of a list under the bar: headers section headers
    and rows_before rows above it."""
    return 187, 44 + headers * 28 + (rows_before + index) * 70 + 35


def tree(root):
    """Every file under Documents and tmp with its digest (folders with
    None), the test's own view of the container."""
    out = {}
    for top in ("Documents", "tmp"):
        for folder, folders, files in os.walk(os.path.join(root, top)):
            for name in folders:
                out[os.path.relpath(os.path.join(folder, name), root) + "/"] = None
            for name in files:
                path = os.path.join(folder, name)
                out[os.path.relpath(path, root)] = digest(path)
    return out


def make_root(name, settings):
    path = os.path.join(WORK, name)
    subprocess.run([KELMO, "container", "init", path], check=True, capture_output=True)
    for key, value in settings:
        subprocess.run([KELMO, "container", "set", path, key, "i", str(value)], check=True, capture_output=True)
    return path


def session(root, steps):
    """Runs the app in the phone idiom over root under a private Xvfb and
    hands steps the window's helpers; fails on a memory error."""
    server, display = xvfb.start_xvfb(screen="800x800x24")
    env = dict(os.environ, DISPLAY=display)
    office = subprocess.Popen([OFFICE, "--container", root], env=env, stderr=subprocess.PIPE)
    errors = b""
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
        time.sleep(1.5)
        steps(Window(display, env, window, root))
    finally:
        office.terminate()
        try:
            _, errors = office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            _, errors = office.communicate()
        server.kill()
    if b"ERROR: AddressSanitizer" in errors or b"runtime error:" in errors:
        fail("the app reported a memory error:\n" + errors.decode(errors="replace")[-3000:])


class Window:
    def __init__(self, display, env, window, root):
        self.display, self.env, self.window, self.root = display, env, window, root

    def shot(self, name):
        path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                        "%dx%d+0+0" % (WIDTH, HEIGHT), path], check=True)
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            shutil.copyfile(path, os.path.join(keep, "files-" + name + ".png"))
        return Image.open(path).convert("RGB")

    def click(self, point, pause=1.0):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(point[0]), str(point[1]), "click",
                        "1"], env=self.env, check=True)
        time.sleep(pause)

    def key(self, name, pause=0.6):
        subprocess.run(["xdotool", "key", "--window", self.window, name], env=self.env, check=True)
        time.sleep(pause)

    def type_text(self, text, pause=0.6):
        subprocess.run(["xdotool", "type", "--window", self.window, "--delay", "30", text], env=self.env,
                       check=True)
        time.sleep(pause)

    def wait_for(self, test, what, seconds=20):
        for _ in range(int(seconds * 10)):
            if test():
                return
            time.sleep(0.1)
        self.shot("timeout")
        fail("timed out waiting for " + what)

    def new_file(self, index, extension):
        """New, then the sheet's button index: the untitled file is made in
        /tmp and opens at once."""
        path = os.path.join(self.root, "tmp", "Untitled." + extension)
        before = os.stat(path).st_mtime_ns if os.path.exists(path) else None
        self.click(ADD)
        self.click(sheet_button(index, 5), 2.5)
        self.wait_for(lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before, "Untitled." + extension)
        return path

    def save_as(self, name, folder, extension):
        self.key("ctrl+s", 2.0)
        self.click(NAME_CLEAR, 0.4)
        self.click(NAME_FIELD, 0.4)
        self.type_text(name)
        self.click(LOCATION, 1.5)
        self.click(FOLDER_ROW[folder], 1.5)
        self.click(SAVE, 2.0)
        path = os.path.join(self.root, "Documents", *([] if folder == "Documents" else [folder]),
                            name + "." + extension)
        self.wait_for(lambda: os.path.exists(path), name + "." + extension)
        return path


blanks = {}
untitled = {}
# Each saved file's digest as the window left it.
saved = {}


def headline(w):
    documents = os.path.join(w.root, "Documents")
    w.click(row_centre(0, 1))  # "Local Files"
    w.click(NEW_FOLDER)
    w.type_text("Reports")
    w.key("Return")
    w.wait_for(lambda: os.path.isdir(os.path.join(documents, "Reports")), "the folder Reports")
    # A document, typed in, saved as Plan into Reports.
    blank = w.new_file(0, "docx")
    untitled["docx"] = digest(blank)
    w.type_text("Typed line")
    saved["Plan.docx"] = digest(w.save_as("Plan", "Reports", "docx"))
    w.click(BACK, 2.0)
    # A spreadsheet (XLS by the setting), saved as Budget into Documents.
    blank = w.new_file(1, "xls")
    untitled["xls"] = digest(blank)
    budget = w.save_as("Budget", "Documents", "xls")
    saved["Budget.xls"] = digest(budget)
    # A number typed into the sheet and saved: the first save is kept as
    # its version.
    w.type_text("42")
    w.key("Return")
    w.key("ctrl+s", 2.0)
    version = os.path.join(documents, "._1_Budget.xls")
    w.wait_for(lambda: os.path.exists(version), "the kept version of Budget.xls")
    if digest(version) != saved["Budget.xls"]:
        fail("Budget.xls's kept version is not the file as first saved")
    saved["._1_Budget.xls"] = saved["Budget.xls"]
    saved["Budget.xls"] = digest(budget)
    w.click(BACK, 2.0)
    # A presentation and a text file, each made, opened at once and saved
    # as into Documents.
    for index, extension, name in ((2, "pptx", "Deck"), (3, "txt", "Notes")):
        blank = w.new_file(index, extension)
        untitled[extension] = digest(blank)
        w.shot("new-" + extension)
        if extension == "txt":
            w.type_text("Noted")
        path = w.save_as(name, "Documents", extension)
        saved[name + "." + extension] = digest(path)
        w.click(BACK, 2.0)
    for extension in ("docx", "xls", "pptx"):
        blanks[extension] = os.path.join(WORK, "blank." + extension)
        shutil.copyfile(os.path.join(w.root, "tmp", "Untitled." + extension), blanks[extension])
    # In Reports: Plan copied into Reports twice through the chooser.
    w.click(row_centre(0, 1))  # Reports, the one folder
    for copy in (1, 2):
        w.click(ORGANISE)
        w.click(row_centre(reports_rows(documents).index("Plan.docx"), 1))
        w.click(COPY, 1.5)
        plain, colour, stray = bar_is_plain(w.shot("chooser-%d" % copy), (0, 4, 110, 40))
        if not plain:
            fail("the chooser's bar shows %d pixels that are not its colour %s (a ghost of the bar under it)"
                 % (stray, colour))
        w.click(row_centre(0, 0))  # the chooser's Reports
        w.click(CHOOSE, 2.0)
        w.wait_for(lambda: os.path.exists(os.path.join(documents, "Reports", "Plan-Copy%d.docx" % copy)),
                   "Plan-Copy%d.docx" % copy)
    w.shot("copies")
    w.click(BACK, 1.5)
    # Budget.xls moved into Reports.
    w.click(ORGANISE)
    w.click(row_centre(folder_rows(documents).index("Budget.xls"), 2, 1))  # under the folder's row
    w.click(MOVE, 1.5)
    w.click(row_centre(0, 0))
    w.click(CHOOSE, 2.0)
    w.wait_for(lambda: os.path.exists(os.path.join(documents, "Reports", "Budget.xls")), "Reports/Budget.xls")
    # The copies deleted.
    w.click(row_centre(0, 1))
    w.shot("reports")
    w.click(DELETE)
    for name in ("Plan-Copy1.docx", "Plan-Copy2.docx"):
        w.click(row_centre(reports_rows(documents).index(name), 1))
    w.shot("delete-mode")
    # The Delete key asks as the toolbar's Delete does.
    w.key("Delete", 1.0)
    w.shot("delete-sheet")
    w.click(row_button(0, 2), 2.0)  # Delete
    w.wait_for(lambda: not os.path.exists(os.path.join(documents, "Reports", "Plan-Copy1.docx")),
               "the copies deleted")
    w.shot("deleted")


def bar_is_plain(image, box):
    """The chooser's bar left of its title holds no item at its top level:
    every pixel there is the bar's own colour (no ghost of the bar of the
    browser under it)."""
    region = image.crop(box)
    colours = region.getcolors(region.width * region.height)
    colour = max(colours)[1]
    stray = sum(n for n, c in colours if max(abs(a - b) for a, b in zip(c, colour)) > 4)
    return stray == 0, colour, stray


def folder_rows(folder):
    """A folder's files as its list shows them: newest first (all of
    today)."""
    names = [n for n in os.listdir(folder) if not n.startswith(".") and os.path.isfile(os.path.join(folder, n))]
    return sorted(names, key=lambda n: -os.stat(os.path.join(folder, n)).st_mtime_ns)


def reports_rows(documents):
    return folder_rows(os.path.join(documents, "Reports"))


def other_formats(w):
    w.click(row_centre(0, 1))
    for index, extension in ((0, "doc"), (1, "xlsx"), (2, "ppt")):
        w.new_file(index, extension)
        w.click(BACK, 2.0)
        blanks[extension] = os.path.join(WORK, "blank." + extension)
        shutil.copyfile(os.path.join(w.root, "tmp", "Untitled." + extension), blanks[extension])


class PadWindow:
    """The pad idiom's window (768 by 1024 points: the screen must be at
    least that tall, or the popover's toolbar falls below it), driven by
    the views it says it shows (KELMO_VIEW_TREE), not by guessed points."""

    def __init__(self, display, env, tree, root):
        self.display, self.env, self.tree, self.root = display, env, tree, root

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=self.env,
                       check=True)
        time.sleep(0.3)
        self.still()

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)
        time.sleep(0.3)
        self.still()

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True)
        time.sleep(0.3)
        self.still()

    def find(self, text, type=None, timeout=90):
        """The centre of the top view showing text (leading spaces aside:
        the folder list indents its levels)."""
        deadline = time.time() + timeout
        while True:
            found = [v for v in xvfb.shown_views(self.tree) if v.get("text", "").strip() == text
                     and (type is None or v["type"] == type)]
            if found:
                v = found[-1]
                return int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)
            if time.time() > deadline:
                self.shot("missing")
                fail("no view shows %r; texts: %s" % (text, sorted({v.get("text", "") for v in
                                                                     xvfb.shown_views(self.tree)})[:50]))
            time.sleep(0.2)

    def tap(self, text, type=None):
        self.click(self.find(text, type))

    def views(self, kind):
        return [v for v in xvfb.shown_views(self.tree) if v["type"] == kind]

    def toolbar(self):
        """The browser's toolbar items, left to right (settings, new folder,
        organise, delete, help in the normal mode)."""
        bars = self.views("UIToolbar")
        if not bars:
            fail("no toolbar shows")
        bar = bars[-1]
        items = [v for v in self.views("UIBarItemView") if bar["y"] <= v["y"] < bar["y"] + bar["h"]
                 and bar["x"] <= v["x"] < bar["x"] + bar["w"]]
        if bar["y"] + bar["h"] > 1024:
            fail("the toolbar ends at %d, below the window" % (bar["y"] + bar["h"]))
        return [(int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)) for v in sorted(items, key=lambda v: v["x"])]

    def add_button(self):
        """The browser's + at the right of its bar in the popover."""
        bars = self.views("UINavigationBar")
        bar = bars[-1]
        items = [v for v in self.views("UIBarItemView") if v["y"] == bar["y"] and not v.get("text")]
        item = max(items, key=lambda v: v["x"])
        return int(item["x"] + item["w"] / 2), int(item["y"] + item["h"] / 2)

    def starting_with(self, prefix):
        deadline = time.time() + 60
        while time.time() < deadline:
            found = [v for v in xvfb.shown_views(self.tree) if v.get("text", "").startswith(prefix)]
            if found:
                v = found[-1]
                return int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)
            time.sleep(0.2)
        fail("nothing shows a text starting %r" % prefix)

    def wait_for(self, test, what, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if test():
                return
            time.sleep(0.2)
        fail("timed out waiting for " + what)

    def shot(self, name):
        path = os.path.join(WORK, "pad-" + name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", "768x1024+0+0", path],
                       check=True)
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            shutil.copyfile(path, os.path.join(keep, "files-pad-" + name + ".png"))
        return Image.open(path).convert("RGB")

    def new_file(self, kind, extension):
        path = os.path.join(self.root, "tmp", "Untitled." + extension)
        before = os.stat(path).st_mtime_ns if os.path.exists(path) else None
        self.click(self.add_button())
        self.tap(kind, type="UIButton")
        self.wait_for(lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before, "Untitled." + extension)
        self.still()
        return path

    def save_as(self, name, folder, extension):
        self.key("ctrl+s")
        field = [v for v in self.views("UITextField")][-1]
        # The field's clear button at its right end, then the new name.
        self.click((int(field["x"] + field["w"] - 10), int(field["y"] + field["h"] / 2)))
        self.click((int(field["x"] + 40), int(field["y"] + field["h"] / 2)))
        self.type_text(name)
        self.tap("Documents", type="UILabel")
        if folder != "Documents":
            self.tap(folder)
        self.tap("Save")
        path = os.path.join(self.root, "Documents", *([] if folder == "Documents" else [folder]),
                            name + "." + extension)
        self.wait_for(lambda: os.path.exists(path), name + "." + extension)
        self.still()
        return path


def pad_session(root, steps):
    """Runs the app in the pad idiom over root on a screen tall enough for
    its portrait window; fails on a memory error."""
    server, display = xvfb.start_xvfb(screen="1024x1100x24")
    tree = os.path.join(WORK, "pad-views-%s.jsonl" % os.path.basename(root))
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=env, stderr=subprocess.PIPE)
    errors = b""
    try:
        xvfb.find_view(tree, text="Open", timeout=120)
        w = PadWindow(display, env, tree, root)
        w.still()
        steps(w)
    finally:
        office.terminate()
        try:
            _, errors = office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            _, errors = office.communicate()
        server.kill()
    if b"ERROR: AddressSanitizer" in errors or b"runtime error:" in errors:
        fail("the app reported a memory error:\n" + errors.decode(errors="replace")[-3000:])


def pad_headline(w):
    documents = os.path.join(w.root, "Documents")
    w.click(xvfb.PAD_OPEN_BUTTON)
    w.tap("Local Files")
    settings, new_folder, organise, delete, help_item = w.toolbar()
    w.shot("browser")
    w.click(new_folder)
    w.type_text("Reports")
    w.key("Return")
    w.wait_for(lambda: os.path.isdir(os.path.join(documents, "Reports")), "the folder Reports")
    # New files made in the popover open at once in the detail pane.
    for kind, extension in (("Document", "docx"), ("Spreadsheet", "xls")):
        w.new_file(kind, extension)
        w.shot("new-" + extension)
        w.find("Untitled")
        if extension == "docx":
            # Typed in and saved as Memo into Reports from the pane.
            w.type_text("Pad line")
            pad_saved["Memo.docx"] = digest(w.save_as("Memo", "Reports", "docx"))
        w.tap("Close")
        w.click(xvfb.PAD_OPEN_BUTTON)
    # Plan copied into Reports twice through the chooser: the second copy
    # meets the first's name there.
    for copy in ("Plan.docx", "Plan-Copy1.docx"):
        w.click(w.toolbar()[2])  # Organise
        w.tap("Plan")
        w.click(w.starting_with("Copy ("))
        plain, colour, stray = bar_is_plain(w.shot("chooser"), (0, 4, 300, 40))
        if not plain:
            fail("on the pad the chooser's bar shows %d pixels that are not its colour %s (a ghost of the bar "
                 "under it)" % (stray, colour))
        w.tap("Reports")
        w.click(w.starting_with("Choose"))
        w.wait_for(lambda: os.path.exists(os.path.join(documents, "Reports", copy)), "Reports/" + copy)
        w.still()
    # Budget moved into Reports with its kept version.
    w.click(w.toolbar()[2])
    w.tap("Budget")
    w.click(w.starting_with("Move ("))
    w.tap("Reports")
    w.click(w.starting_with("Choose"))
    w.wait_for(lambda: os.path.exists(os.path.join(documents, "Reports", "Budget.xls")), "Reports/Budget.xls")
    w.still()
    # The second copy deleted with the Delete key, which asks as the
    # toolbar's Delete does.
    w.tap("Reports")
    w.click(w.toolbar()[3])
    w.tap("Plan-Copy1")
    w.shot("delete-mode")
    w.key("Delete")
    w.shot("delete-sheet")
    w.tap("Delete", type="UIButton")
    w.wait_for(lambda: not os.path.exists(os.path.join(documents, "Reports", "Plan-Copy1.docx")), "the copy deleted")
    w.shot("deleted")


# The pad round over files another program made: a Word document and a
# workbook with one kept version.
pad_root = make_root("pad", [("newDocumentPaperSize", 2), ("newSpreadsheetFormat", 0)])
shutil.copyfile(os.path.join(CORPUS, "poi", "document", "52288.docx"), os.path.join(pad_root, "Documents", "Plan.docx"))
shutil.copyfile(os.path.join(CORPUS, "poi", "spreadsheet", "12561-1.xls"),
                os.path.join(pad_root, "Documents", "Budget.xls"))
shutil.copyfile(os.path.join(CORPUS, "poi", "spreadsheet", "12561-2.xls"),
                os.path.join(pad_root, "Documents", "._1_Budget.xls"))
seeded = tree(pad_root)
pad_saved = {}
pad_session(pad_root, pad_headline)
found = tree(pad_root)
want = {"Documents/Reports/": None, "Documents/Plan.docx": seeded["Documents/Plan.docx"],
        "Documents/Reports/Memo.docx": pad_saved.get("Memo.docx"),
        "Documents/Reports/Plan.docx": seeded["Documents/Plan.docx"],
        "Documents/Reports/Budget.xls": seeded["Documents/Budget.xls"],
        "Documents/Reports/._1_Budget.xls": seeded["Documents/._1_Budget.xls"]}
for extension in ("docx", "xls"):
    want["tmp/Untitled." + extension] = found.get("tmp/Untitled." + extension)
# The user guide the first authorisation wrote.
want["Documents/User guide.pdf"] = found.get("Documents/User guide.pdf") or "missing"
if found != want:
    fail("on the pad the container holds %s, not %s" % (sorted(found), sorted(want)))
if xlrd.open_workbook(os.path.join(pad_root, "tmp", "Untitled.xls")).sheet_names() != ["Sheet1"]:
    fail("the pad's new workbook has other sheets")
if abs(docx.Document(os.path.join(pad_root, "tmp", "Untitled.docx")).sections[0].page_width.inches - 8.27) > 0.01:
    fail("the pad's new document is not A4 wide")
memo = docx.Document(os.path.join(pad_root, "Documents", "Reports", "Memo.docx"))
if "Pad line" not in [p.text for p in memo.paragraphs] or abs(memo.sections[0].page_width.inches - 8.27) > 0.01:
    fail("the pad's Memo.docx holds %r on a page %.2f in wide" % ([p.text for p in memo.paragraphs],
                                                                  memo.sections[0].page_width.inches))

root = make_root("root", [("newDocumentPaperSize", 2), ("newSpreadsheetFormat", 0)])
documents = os.path.join(root, "Documents")
session(root, headline)
session(make_root("root2", [("newDocumentPaperSize", 2), ("newDocumentFormat", 4), ("newSpreadsheetFormat", 11),
                             ("newPresentationFormat", 6)]), other_formats)

# ---- The container against the rules ------------------------------------------------
# The rules' model: Save As writes into the folder chosen and leaves the
# untitled file in /tmp; a copy is the file's bytes under the next free
# "-CopyN" name; a move keeps the bytes and takes the kept versions along;
# a delete removes the file. Every file's digest as the model predicts it.
found = tree(root)
want = {"Documents/Reports/": None,
        "Documents/Reports/Plan.docx": saved["Plan.docx"],
        "Documents/Reports/Budget.xls": saved["Budget.xls"],
        "Documents/Reports/._1_Budget.xls": saved["._1_Budget.xls"],
        "Documents/Deck.pptx": saved["Deck.pptx"],
        "Documents/Notes.txt": saved["Notes.txt"]}
for extension in ("docx", "xls", "pptx", "txt"):
    want["tmp/Untitled." + extension] = untitled[extension]
want["Documents/User guide.pdf"] = found.get("Documents/User guide.pdf") or "missing"
if found != want:
    fail("the container holds %s, not the model's %s" % (sorted(found.items()), sorted(want.items())))
if saved["Budget.xls"] == untitled["xls"]:
    fail("Budget.xls is the blank workbook, not the saved one")
if "Noted" not in open(os.path.join(documents, "Notes.txt"), encoding="utf-8", errors="replace").read():
    fail("Notes.txt lacks the typed word")
plan = os.path.join(documents, "Reports", "Plan.docx")
document = docx.Document(plan)
if "Typed line" not in [p.text for p in document.paragraphs]:
    fail("Plan.docx lacks the typed line: %r" % [p.text for p in document.paragraphs])
width = document.sections[0].page_width.inches
if abs(width - 8.27) > 0.01:
    fail("Plan.docx's page is %.2f in wide, not A4's 8.27" % width)
book = xlrd.open_workbook(os.path.join(documents, "Reports", "Budget.xls"))
if book.sheet_names() != ["Sheet1"]:
    fail("Budget.xls has the sheets %r" % book.sheet_names())

# ---- The six blank formats the app made -----------------------------------------------
names = ["doc", "docx", "xls", "xlsx", "ppt", "pptx"]
xlsx = openpyxl.load_workbook(blanks["xlsx"])
if xlsx.sheetnames != ["Sheet1"]:
    fail("the new XLSX has the sheets %r" % xlsx.sheetnames)
if xlrd.open_workbook(blanks["xls"]).sheet_names() != ["Sheet1"]:
    fail("the new XLS has the sheets %r" % xlrd.open_workbook(blanks["xls"]).sheet_names())
# The new PPTX read as a package with lxml: the presentation part the
# content types name, its slide size, and every slide it lists present.
with zipfile.ZipFile(blanks["pptx"]) as package:
    parts = set(package.namelist())
    types = etree.fromstring(package.read("[Content_Types].xml"))
    main = [o.get("PartName") for o in types if o.get("ContentType", "").endswith(
        "presentationml.presentation.main+xml")]
    if main != ["/ppt/presentation.xml"]:
        fail("the new PPTX's main part is %r" % main)
    presentation = etree.fromstring(package.read("ppt/presentation.xml"))
    P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
    size = presentation.find(P + "sldSz")
    if size is None or int(size.get("cx")) <= 0 or int(size.get("cy")) <= 0:
        fail("the new PPTX has no slide size")
    relations = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in relations}
    for slide in presentation.iter(P + "sldId"):
        target = targets.get(slide.get(R + "id"))
        if not target or "ppt/" + target not in parts:
            fail("the new PPTX lists a slide %r it does not hold" % target)
for extension in names:
    renamed = os.path.join(WORK, "blank-" + extension + "." + extension)
    os.replace(blanks[extension], renamed)
    blanks[extension] = renamed
pdfs = libreoffice.convert([blanks[e] for e in names], "pdf", os.path.join(WORK, "pdf"))
for extension in names:
    if blanks[extension] not in pdfs:
        fail("LibreOffice made no PDF of the blank " + extension)
for name in ("doc", "docx"):
    info = subprocess.run(["pdfinfo", pdfs[blanks[name]]], capture_output=True, text=True, check=True).stdout
    pages = [line for line in info.splitlines() if line.startswith("Pages:")]
    size = [line for line in info.splitlines() if line.startswith("Page size:")]
    if not pages or pages[0].split()[-1] != "1":
        fail("%s converts to %s" % (name, pages))
    # A4: 595.28 x 841.89 pt (LibreOffice rounds to whole points or not).
    parts = size[0].split() if size else []
    if len(parts) < 5 or abs(float(parts[2]) - 595.3) > 1.5 or abs(float(parts[4]) - 841.9) > 1.5:
        fail("%s's page is %s, not A4" % (name, size))
print("ok: the container's tree is the predicted one; the new files read by python-docx, xlrd, openpyxl and "
      "LibreOffice")
