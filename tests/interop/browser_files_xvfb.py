"""browser_files_xvfb.py OFFICE KELMO WORK: see browser_files_xvfb.sh."""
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
from PIL import Image  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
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
    w.save_as("Plan", "Reports", "docx")
    w.click(BACK, 2.0)
    # A spreadsheet (XLS by the setting), saved as Budget into Documents.
    blank = w.new_file(1, "xls")
    untitled["xls"] = digest(blank)
    w.save_as("Budget", "Documents", "xls")
    w.click(BACK, 2.0)
    # A presentation and a text file, each made and opened at once.
    for index, extension in ((2, "pptx"), (3, "txt")):
        blank = w.new_file(index, extension)
        untitled[extension] = digest(blank)
        w.shot("new-" + extension)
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
        w.shot("chooser-%d" % copy)
        w.click(row_centre(0, 0))  # the chooser's Reports
        w.click(CHOOSE, 2.0)
        w.wait_for(lambda: os.path.exists(os.path.join(documents, "Reports", "Plan-Copy%d.docx" % copy)),
                   "Plan-Copy%d.docx" % copy)
    w.shot("copies")
    w.click(BACK, 1.5)
    # Budget.xls moved into Reports.
    w.click(ORGANISE)
    w.click(row_centre(0, 2, 1))  # Budget, under the folder's row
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


def reports_rows(documents):
    """Reports' files as its list shows them: newest first (all of today)."""
    folder = os.path.join(documents, "Reports")
    names = [n for n in os.listdir(folder) if not n.startswith(".")]
    return sorted(names, key=lambda n: -os.stat(os.path.join(folder, n)).st_mtime_ns)


def other_formats(w):
    w.click(row_centre(0, 1))
    for index, extension in ((0, "doc"), (1, "xlsx"), (2, "ppt")):
        w.new_file(index, extension)
        w.click(BACK, 2.0)
        blanks[extension] = os.path.join(WORK, "blank." + extension)
        shutil.copyfile(os.path.join(w.root, "tmp", "Untitled." + extension), blanks[extension])


root = make_root("root", [("newDocumentPaperSize", 2), ("newSpreadsheetFormat", 0)])
documents = os.path.join(root, "Documents")
session(root, headline)
session(make_root("root2", [("newDocumentPaperSize", 2), ("newDocumentFormat", 4), ("newSpreadsheetFormat", 11),
                             ("newPresentationFormat", 6)]), other_formats)

# ---- The container against the rules ------------------------------------------------
found = tree(root)
want = {"Documents/Reports/", "Documents/Reports/Plan.docx", "Documents/Reports/Budget.xls",
        "tmp/Untitled.docx", "tmp/Untitled.xls", "tmp/Untitled.pptx", "tmp/Untitled.txt"}
if set(found) != want:
    fail("the container holds %s, not %s" % (sorted(found), sorted(want)))
if found["Documents/Reports/Budget.xls"] == untitled["xls"]:
    fail("Budget.xls is the blank workbook, not the saved one")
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
