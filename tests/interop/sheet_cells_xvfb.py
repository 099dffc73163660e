"""sheet_cells_xvfb.py KELMO WORK: see sheet_cells_xvfb.sh. Cells are reached
through "Goto Cell" (a click on the formula bar's reference label, the
reference typed, Return) and blocks by shift+arrows, so no click depends on
column widths; the views clicked are found in the window's view list."""

import datetime
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import libreoffice  # noqa: E402

KELMO, WORK = sys.argv[1:3]
SCROLL_VIEW_TAG = 10000
FUNCTIONS_CONTROL_TAG = 3844


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make_books():
    import openpyxl
    from openpyxl.styles import Font, PatternFill

    first = os.path.join(WORK, "Numbers.xlsx")
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Data"
    for row in range(1, 5):
        sheet.cell(row=row, column=1, value=row)
        sheet.cell(row=row, column=2, value="=A%d*10" % row)
    sheet["A1"].font = Font(bold=True)
    sheet["B2"].fill = PatternFill("solid", fgColor="FFFF00")
    sheet["C1"] = "label"
    sheet["D1"] = datetime.date(2024, 3, 15)
    sheet["E1"] = "=B1+1"
    book.save(first)
    second = os.path.join(WORK, "Other.xlsx")
    other = openpyxl.Workbook()
    other.active["A1"] = "other"
    other.save(second)
    return first, second


class Window:
    def __init__(self, display, book, out, name, idiom):
        self.display = display
        self.out = out
        self.tree = os.path.join(WORK, name + "-tree.jsonl")
        self.log = open(os.path.join(WORK, name + ".log"), "w+")
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([KELMO, "view", book, "-o", out, "--idiom", idiom], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        xvfb.find_view(self.tree, tag=SCROLL_VIEW_TAG, timeout=120)
        xvfb.wait_still(display)

    def view(self, tag):
        for v in reversed(xvfb.shown_views(self.tree)):
            if v["tag"] == tag:
                return v
        fail("no view of tag %d in %s" % (tag, self.tree))

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=self.display), check=True,
                       timeout=30, capture_output=True)

    def click(self, point):
        self.xdo("mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
        xvfb.wait_still(self.display)

    def keys(self, *names):
        self.xdo("key", "--delay", "120", *names)
        xvfb.wait_still(self.display)

    def goto(self, reference):
        grid = self.view(SCROLL_VIEW_TAG)
        # The reference label at the formula bar's left, just above the grid.
        self.click((20, grid["y"] - 14))
        self.xdo("type", "--delay", "60", reference)
        self.keys("Return")

    def autosum(self):
        control = self.view(FUNCTIONS_CONTROL_TAG)
        self.click((control["x"] + control["w"] / 4, control["y"] + control["h"] / 2))

    def save(self):
        self.keys("ctrl+s")
        deadline = time.time() + 60
        while time.time() < deadline:
            self.log.seek(0)
            if "saved " + self.out in self.log.read():
                return
            time.sleep(0.2)
        self.log.seek(0)
        fail("Control+S did not save %s: %s" % (self.out, self.log.read()[-500:]))

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=20)


def xclip(display, target):
    done = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], capture_output=True,
                          env=dict(os.environ, DISPLAY=display), timeout=30)
    return done.returncode, done.stdout


def cells(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return {c.coordinate: c.value for row in sheet.iter_rows() for c in row if c.value is not None}


def recalculated(path):
    """LibreOffice's recalculated values of the first sheet, by A1 name."""
    outdir = os.path.join(WORK, "lo-" + os.path.basename(path))
    os.makedirs(outdir, exist_ok=True)
    csv = libreoffice.convert([path], "csv", outdir, recalc=True)[os.path.abspath(path)]
    with open(csv, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split(",") for line in f]

    def at(ref):
        col, row = ord(ref[0]) - 65, int(ref[1:]) - 1
        return rows[row][col] if row < len(rows) and col < len(rows[row]) else ""
    return at


def one_round(display, idiom, first, second, out1, out2):
    windows = []
    try:
        one = Window(display, first, out1, idiom + "-one", idiom)
        windows.append(one)
        # A1:B4 copied; the clipboard's targets and text from another program.
        one.goto("A1")
        one.keys("shift+Down", "shift+Down", "shift+Down", "shift+Right")
        one.keys("ctrl+c")
        code, targets = xclip(display, "TARGETS")
        listed = targets.decode(errors="replace").split()
        for want in ("UTF8_STRING", "application/x-kelmo-sheet", "application/x-kelmo-doc"):
            if want not in listed:
                fail("%s: after Control+C the clipboard's targets are %s (no %s)" % (idiom, listed, want))
        code, text = xclip(display, "UTF8_STRING")
        if code != 0 or text.decode() != "1":
            fail("%s: the clipboard's text is %r, not the top-left cell's '1'" % (idiom, text))
        code, sheet_bytes = xclip(display, "application/x-kelmo-sheet")
        if code != 0 or len(sheet_bytes) < 16:
            fail("%s: the cell bytes read %d bytes" % (idiom, len(sheet_bytes)))
        # Pasted at F1: the formulas move with the block.
        one.goto("F1")
        one.keys("ctrl+v")
        # A1:A2 cut and pasted at H5: B1's formula follows the cell.
        one.goto("A1")
        one.keys("shift+Down")
        one.keys("ctrl+x")
        one.goto("H5")
        one.keys("ctrl+v")
        # C1 cleared with Delete.
        one.goto("C1")
        one.keys("Delete")
        # AutoSum under F1:F4 from the pad's format bar, Return.
        if idiom == "pad":
            one.goto("F5")
            one.autosum()
            one.keys("Return")
        one.save()
        # F1:G4 (with A1's bold at F1) copied again for the second window.
        one.goto("F1")
        one.keys("shift+Down", "shift+Down", "shift+Down", "shift+Right")
        one.keys("ctrl+c")

        two = Window(display, second, out2, idiom + "-two", idiom)
        windows.append(two)
        two.goto("B2")
        # The window took the clipboard when the pointer came to it; the
        # paste reads its cell bytes.
        two.keys("ctrl+v")
        two.save()
    finally:
        for window in windows:
            window.close()
    return listed


def check_xlsx(out1, out2, autosum):
    got = cells(out1)
    want = {"A3": 3, "A4": 4, "B1": "=H5*10", "B2": "=H6*10", "B3": "=A3*10", "B4": "=A4*10",
            "D1": datetime.datetime(2024, 3, 15), "E1": "=B1+1",
            "F1": 1, "F2": 2, "F3": 3, "F4": 4, "G1": "=F1*10", "G2": "=F2*10", "G3": "=F3*10", "G4": "=F4*10",
            "H5": 1, "H6": 2}
    if autosum:
        want["F5"] = "=SUM(F1:F4)"
    differing = {k: (got.get(k), v) for k, v in set(want.items()) ^ set(got.items()) if got.get(k) != v}
    if differing:
        fail("the first window's file differs (cell: (read, expected)): %s" % sorted(differing.items()))
    got2 = cells(out2)
    want2 = {"A1": "other", "B2": 1, "B3": 2, "B4": 3, "B5": 4, "C2": "=B2*10", "C3": "=B3*10", "C4": "=B4*10",
             "C5": "=B5*10"}
    if got2 != want2:
        fail("the second window's file holds %s, not %s" % (got2, want2))
    import openpyxl
    pasted = openpyxl.load_workbook(out2).worksheets[0]
    if not pasted["B2"].font.bold or pasted["B3"].font.bold:
        fail("the second window's paste lost the format: B2 bold %s, B3 bold %s"
             % (pasted["B2"].font.bold, pasted["B3"].font.bold))


def check_values(out1, out2, autosum):
    """Both files' values as LibreOffice recalculates them (the XLS round
    has no formula texts to read with openpyxl)."""
    at = recalculated(out1)
    want = {"A1": "", "A2": "", "A3": "3", "B1": "10", "B2": "20", "B3": "30", "C1": "", "E1": "11",
            "F1": "1", "G4": "40", "H5": "1", "H6": "2"}
    if autosum:
        want["F5"] = "10"
    wrong = {k: (at(k), v) for k, v in want.items() if at(k) != v}
    if wrong:
        fail("LibreOffice's recalculation of %s differs (cell: (read, expected)): %s" % (out1, wrong))
    at2 = recalculated(out2)
    want2 = {"B2": "1", "B5": "4", "C2": "10", "C5": "40"}
    wrong = {k: (at2(k), v) for k, v in want2.items() if at2(k) != v}
    if wrong:
        fail("LibreOffice's recalculation of %s differs: %s" % (out2, wrong))


def main():
    first, second = make_books()
    # The XLS round's books: the same, written by LibreOffice.
    xls_dir = os.path.join(WORK, "xls")
    os.makedirs(xls_dir, exist_ok=True)
    converted = libreoffice.convert([first, second], "xls", xls_dir)
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        out1, out2 = os.path.join(WORK, "Numbers-out.xlsx"), os.path.join(WORK, "Other-out.xlsx")
        listed = one_round(display, "pad", first, second, out1, out2)
        check_xlsx(out1, out2, True)
        check_values(out1, out2, True)
        xls1, xls2 = os.path.join(WORK, "Numbers-out.xls"), os.path.join(WORK, "Other-out.xls")
        one_round(display, "phone", converted[os.path.abspath(first)], converted[os.path.abspath(second)],
                  xls1, xls2)
        check_values(xls1, xls2, False)
    finally:
        server.terminate()
        server.wait(timeout=20)
    print("ok: copy, paste, cut, Delete, AutoSum (pad) and Control+S in one window, the X clipboard's targets %s, "
          "a paste in a second window, with XLSX (the pad's window) and XLS (the phone's); openpyxl and LibreOffice's "
          "recalculation read the changes" % listed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
