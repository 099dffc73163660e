"""sheet_format_cells_xvfb.py KELMO OFFICE CORPUS WORK: see
sheet_format_cells_xvfb.sh. The panel's rows, chooser rows and buttons are
found by their texts in the window's view list (restricted to the panel's
column on the pad, where it is a popover over the grid); tabs by their
place on the panel's tab bar; cells through "Goto Cell" (a click on the
formula bar's reference label, the reference typed, Return)."""

import csv
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import xvfb  # noqa: E402
import libreoffice  # noqa: E402
import kelmo_check  # noqa: E402

KELMO, OFFICE, CORPUS, WORK = sys.argv[1:5]
SOURCE = os.path.join(CORPUS, "generated", "gen-xlsx-openpyxl.xlsx")
SCROLL_VIEW_TAG = 10000
CHARACTER_CONTROL_TAG = 3843
# What each round sets, on the first sheet ("Types"): the cell, what is
# typed into it first (None: the corpus value), and the expected pieces of
# openpyxl's number format.
EDITS = {
    "B2": (None, ["\u20ac", "0.00", "[Red]"]),
    "B1": (None, ["#,##0.000"]),
    "B10": (None, ["dd mmmm yyyy"]),
    "E1": ("0.2604166667", ["h:mm:ss"]),
    "B11": (None, ["dd mmmm yyyy", "hh:mm:ss"]),
    "C1": ("0.256", ["0.0%"]),
    "D1": (None, ["@"]),
}
STYLED = ["A1", "A2"]
LONG_TEXT = "a long text that runs past its column and wraps"
# What the Align page sets: the cell, the file's horizontal and vertical.
ALIGNED = {"A3": ("center", "top"), "A4": ("center", "top"), "A5": ("right", "bottom"), "A6": ("right", "bottom")}
# The worksheet's width unit per character of the file: the widest digit
# of the face the sheet's normal font (Calibri 11, drawn as Carlito) is
# drawn in, as kelmo-office measures it.
UNITS_PER_CHARACTER = kelmo_check.digit_width("Calibri", 11)
# Disagreements whose cause is known, printed with it. The engine writes
# its "hh:mm:ss" (time code 4) as the built-in number format 21 without a
# code of its own, and the file format's 21 is "h:mm:ss": the peers show
# the hour without its leading zero, we with it.
KNOWN = {"E1": "the engine writes time code 4 ({HH}:{MM}:{ss}) as built-in format 21, which the peers read as "
               "h:mm:ss (no leading zero)"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def container(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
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


class Office:
    def __init__(self, display, root, idiom, name):
        self.display = display
        self.idiom = idiom
        self.tree = os.path.join(WORK, name + "-tree.jsonl")
        self.log = open(os.path.join(WORK, name + ".log"), "w+")
        top = json.loads(container("browse", root, "--json"))
        listing = json.loads(container("browse", root, "Local Files", "--json"))
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env(),
                       check=True, capture_output=True, timeout=120)
        xvfb.wait_still(display)
        if idiom == "pad":
            self.click(xvfb.PAD_OPEN_BUTTON)
        self.click(xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        self.click(xvfb.browser_point(idiom, row_centre(listing, "Book")))
        xvfb.find_view(self.tree, tag=SCROLL_VIEW_TAG, timeout=120)
        time.sleep(1.0)
        xvfb.wait_still(display, timeout=120)

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def views(self):
        return xvfb.shown_views(self.tree)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env(), check=True, timeout=30, capture_output=True)

    def click(self, point):
        self.xdo("mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
        time.sleep(0.4)
        xvfb.wait_still(self.display)

    def centre(self, v):
        """The view's centre, kept inside the panel's column when it shows
        (a row's label may run past the popover's edge)."""
        x = v["x"] + v["w"] / 2
        bars = [b for b in self.views() if b["type"] == "UITabBar"]
        if bars:
            x = max(bars[-1]["x"] + 10, min(x, bars[-1]["x"] + bars[-1]["w"] - 30))
        self.click((x, v["y"] + v["h"] / 2))

    def keys(self, *names):
        self.xdo("key", "--delay", "120", *names)
        xvfb.wait_still(self.display)

    def panel_bar(self, timeout=20, required=True):
        """The panel's tab bar: the panel's column and its bottom."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            bars = [v for v in self.views() if v["type"] == "UITabBar"]
            if bars:
                return bars[-1]
            time.sleep(0.2)
        if not required:
            return None
        self.shot("no-panel")
        fail("%s: no Format Cells panel shows" % self.idiom)

    def shot(self, what):
        subprocess.run(["import", "-window", "root", os.path.join(WORK, "%s-%s.png" % (self.idiom, what))],
                       env=self.env(), timeout=60, capture_output=True)

    def find(self, text, type=None, pick="last", timeout=20):
        deadline = time.time() + timeout
        while True:
            bar = self.panel_bar()
            found = [v for v in self.views() if v.get("text") == text and (type is None or v["type"] == type)
                     and bar["x"] <= v["x"] + 2 < bar["x"] + bar["w"] and v["y"] < bar["y"]]
            if found:
                found.sort(key=lambda v: v["y"])
                return found[0] if pick == "first" else found[-1]
            if time.time() > deadline:
                texts = sorted({v["text"] for v in self.views() if v.get("text")})
                fail("%s: the panel shows no %r; texts: %s" % (self.idiom, text, texts[:60]))
            time.sleep(0.2)

    def goto(self, reference):
        grid = self.view_tagged(SCROLL_VIEW_TAG)
        self.click((20, grid["y"] - 14))
        self.xdo("type", "--delay", "60", reference)
        self.keys("Return")

    def view_tagged(self, tag):
        for v in reversed(self.views()):
            if v["tag"] == tag:
                return v
        fail("%s: no view tagged %d" % (self.idiom, tag))

    def open_panel(self, page):
        """The phone's Format menu's "Format Cells"; the pad's character
        control's Type (4) or Style (5) segment."""
        if self.idiom == "pad":
            control = self.view_tagged(CHARACTER_CONTROL_TAG)
            segment = 4 if page == 1 else 5
            # A tap while the last popover still closes may go to it.
            for _ in range(3):
                self.click((control["x"] + control["w"] * (segment + 0.5) / 6, control["y"] + control["h"] / 2))
                if self.panel_bar(timeout=15, required=False):
                    break
        else:
            control = next(v for v in self.views() if v["type"] == "UIPageControl")
            middle = control["x"] + control["w"] / 2
            self.click((middle - 40, control["y"] + control["h"] / 2))
            items = sorted((v for v in self.views() if v["type"] == "UIBarItemView"
                            and v["y"] >= control["y"] - 44), key=lambda v: v["x"])
            self.centre(items[1])
            self.centre(next(v for v in reversed(self.views()) if v["type"] == "PopupMenuViewPart"
                             and v.get("text") == "Format Cells"))
        bar = self.panel_bar()
        if page == 1 and self.idiom == "phone":
            self.click((bar["x"] + bar["w"] * 1.5 / 4, bar["y"] + bar["h"] / 2))

    def row(self, title, value, pick="last"):
        """Taps the row titled TITLE, then the chooser's row VALUE."""
        print("%s: %s -> %s" % (self.idiom, title, value), flush=True)
        self.centre(self.find(title))
        time.sleep(0.5)
        self.centre(self.find(value, pick=pick))
        time.sleep(0.5)

    def segment_in_row(self, index, left):
        bar = self.panel_bar()
        # The format bar's controls carry tags; the panel's carry none.
        controls = sorted((v for v in self.views() if v["type"] == "UISegmentedControl" and v["tag"] == 0
                           and v["y"] < bar["y"] and bar["x"] <= v["x"] < bar["x"] + bar["w"]),
                          key=lambda v: v["y"])
        if len(controls) <= index:
            fail("%s: the panel shows %d Yes/No controls" % (self.idiom, len(controls)))
        c = controls[index]
        self.click((c["x"] + c["w"] * (0.25 if left else 0.75), c["y"] + c["h"] / 2))

    def pick_colour(self, title, fraction):
        self.centre(self.find(title))
        time.sleep(0.5)
        grid = next((v for v in reversed(self.views()) if v["type"] == "ColorPickerView"), None)
        if grid is None:
            fail("%s: no colour grid after %r" % (self.idiom, title))
        self.click((grid["x"] + grid["w"] * fraction[0], grid["y"] + grid["h"] * fraction[1]))
        # Back to the page: the bar's back item carries the page's title.
        self.centre(self.find("Style", pick="first"))
        time.sleep(0.5)

    def save_panel(self):
        self.centre(self.find("Save", pick="first"))
        time.sleep(0.6)

    def tab(self, index):
        """The panel's tab INDEX (2 Size, 3 Align) by its place on the bar."""
        bar = self.panel_bar()
        self.click((bar["x"] + bar["w"] * (index + 0.5) / 4, bar["y"] + bar["h"] / 2))
        time.sleep(0.4)

    def panel_views(self, type):
        bar = self.panel_bar()
        return sorted((v for v in self.views() if v["type"] == type and v["tag"] == 0 and v["y"] < bar["y"]
                       and bar["x"] <= v["x"] < bar["x"] + bar["w"]), key=lambda v: v["y"])

    def pick_segment(self, index, segment, count):
        """Segment SEGMENT of COUNT in the page's control INDEX (from the
        top: horizontal, vertical, merge, wrap)."""
        controls = self.panel_views("UISegmentedControl")
        if len(controls) <= index:
            fail("%s: the Align page shows %d segmented controls" % (self.idiom, len(controls)))
        c = controls[index]
        self.click((c["x"] + c["w"] * (segment + 0.5) / count, c["y"] + c["h"] / 2))

    def label_value(self, word):
        texts = [v["text"] for v in self.views() if v.get("text", "").startswith(word + ": ")]
        if not texts:
            fail("%s: the Size page shows no %r label" % (self.idiom, word))
        return int(texts[-1].split(": ")[1])

    def slide(self, index, word, high, target):
        """Drags slider INDEX (0 width, 1 height; 10 to HIGH) from its thumb
        to TARGET; the value its label then shows."""
        sliders = self.panel_views("UISlider")
        if len(sliders) <= index:
            fail("%s: the Size page shows %d sliders" % (self.idiom, len(sliders)))
        c = sliders[index]
        travel = c["w"] - 28
        at = lambda value: c["x"] + 14 + travel * (min(max(value, 10), high) - 10) / (high - 10)
        y = int(c["y"] + c["h"] / 2)
        start, end = at(self.label_value(word)), at(target)
        self.xdo("mousemove", str(int(start)), str(y), "mousedown", "1")
        for step in range(1, 9):
            self.xdo("mousemove", str(int(start + (end - start) * step / 8)), str(y))
        self.xdo("mouseup", "1")
        time.sleep(0.4)
        xvfb.wait_still(self.display)
        return self.label_value(word)

    def select(self, reference, right=0, down=0):
        self.goto(reference)
        for _ in range(right):
            self.keys("shift+Right")
        for _ in range(down):
            self.keys("shift+Down")

    def type_into(self, reference, text):
        self.goto(reference)
        self.xdo("type", "--delay", "60", text)
        self.keys("Return")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=30)


def one_round(display, idiom):
    root = os.path.join(WORK, idiom)
    container("init", root)
    book = os.path.join(root, "Documents", "Book.xlsx")
    shutil.copyfile(SOURCE, book)
    os.chmod(book, 0o600)
    before = os.stat(book).st_mtime_ns
    office = Office(display, root, idiom, idiom)
    try:
        office.type_into("C1", EDITS["C1"][0])
        office.type_into("E1", EDITS["E1"][0])
        office.goto("B2")
        office.open_panel(1)
        office.row("Type", "Currency")
        office.row("Currency Symbol", "\u20ac (123)")
        office.row("Decimal places", "2")
        office.row("Negative numbers", "(1234)", pick="last")
        office.save_panel()
        office.goto("B1")
        office.open_panel(1)
        office.row("Type", "Number")
        office.row("Decimal places", "3")
        office.segment_in_row(0, True)
        office.save_panel()
        office.goto("B10")
        office.open_panel(1)
        office.row("Format", "14 March 2001", pick="first")
        office.save_panel()
        office.goto("E1")
        office.open_panel(1)
        office.row("Type", "Time")
        office.row("Format", "01:34:03")
        office.save_panel()
        office.goto("B11")
        office.open_panel(1)
        office.row("Type", "Date/Time")
        office.row("Date Format", "14 March 2001", pick="first")
        office.row("Time Format", "01:34:03")
        office.save_panel()
        office.goto("C1")
        office.open_panel(1)
        office.row("Type", "Percentage")
        office.row("Decimal places", "1")
        office.save_panel()
        office.goto("D1")
        office.open_panel(1)
        office.row("Type", "Text")
        office.save_panel()
        office.type_into("D1", "0123")
        office.goto("A1")
        office.keys("shift+Down")
        office.open_panel(0)
        office.segment_in_row(0, True)
        office.segment_in_row(1, False)
        office.pick_colour("Background color", (0.9, 0.3))
        office.pick_colour("Text color", (0.1, 0.7))
        office.save_panel()
        # The Align and Size pages: alignments on two ranges, B2:D3 merged,
        # a long text wrapped, C:E wider and rows 4:6 higher; then on the
        # Layout sheet the file's A1:C1 block unmerged.
        office.type_into("F5", LONG_TEXT)
        for reference, down, horizontal, vertical in (("A3", 1, 2, 0), ("A5", 1, 3, 2)):
            office.select(reference, 0, down)
            office.open_panel(0)
            office.tab(3)
            office.pick_segment(0, horizontal, 4)
            office.pick_segment(1, vertical, 3)
            office.save_panel()
        office.select("B2", 2, 1)
        office.open_panel(0)
        office.tab(3)
        office.pick_segment(2, 0, 2)
        office.save_panel()
        office.goto("F5")
        office.open_panel(0)
        office.tab(3)
        office.pick_segment(3, 0, 2)
        office.save_panel()
        office.select("C20", 2, 0)
        office.open_panel(0)
        office.tab(2)
        width = office.slide(0, "Width", 250, 150)
        office.save_panel()
        office.select("F4", 0, 2)
        office.open_panel(0)
        office.tab(2)
        height = office.slide(1, "Height", 150, 90)
        office.save_panel()
        office.keys("ctrl+Page_Down")
        office.keys("ctrl+Page_Down")
        office.goto("A1")
        office.open_panel(0)
        office.tab(3)
        office.pick_segment(2, 0, 2)
        office.pick_segment(2, 1, 2)
        office.save_panel()
        print("%s: width %d, height %d from the sliders" % (idiom, width, height), flush=True)
        office.shot("after")
        office.keys("ctrl+s")
        deadline = time.time() + 60
        while os.stat(book).st_mtime_ns == before and time.time() < deadline:
            time.sleep(0.3)
        if os.stat(book).st_mtime_ns == before:
            fail("%s: Control+S did not write %s" % (idiom, book))
        time.sleep(1.0)
    finally:
        office.close()
    saved = os.path.join(WORK, idiom + "-saved.xlsx")
    shutil.copyfile(book, saved)
    return saved, width, height


def column_row(ref):
    return ord(ref[0]) - 65, int(ref[1:]) - 1


def ours(path):
    result = subprocess.run([KELMO, "text", "--json", path], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo text %s: %s" % (path, result.stderr.strip()))
    rows = json.loads(result.stdout)["sheets"][0]["rows"]
    out = {}
    for ref in list(EDITS) + STYLED:
        col, row = column_row(ref)
        out[ref] = rows[row][col] if row < len(rows) and col < len(rows[row]) else ""
    return out


def gnumeric(path):
    csv_path = path + ".csv"
    result = subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_assistant", "-O",
                             "format=preserve separator=, sheet=Types", path, csv_path],
                            capture_output=True, text=True, timeout=180)
    if result.returncode != 0 or not os.path.exists(csv_path):
        fail("ssconvert %s: %s" % (path, result.stderr.strip()[-300:]))
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    out = {}
    for ref in EDITS:
        col, row = column_row(ref)
        out[ref] = rows[row][col] if row < len(rows) and col < len(rows[row]) else ""
    return out


def drawn(path):
    pdf = path + ".pdf"
    result = subprocess.run([KELMO, "convert", path, pdf, "--sheet", "Types"], capture_output=True, text=True,
                            timeout=240)
    if result.returncode != 0:
        fail("kelmo convert %s: %s" % (path, result.stderr.strip()))
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, timeout=120).stdout


def uno(office, path):
    doc = office.load(path)
    try:
        sheet = doc.Sheets.getByIndex(0)
        out = {}
        for ref in list(EDITS) + STYLED:
            col, row = column_row(ref)
            cell = sheet.getCellByPosition(col, row)
            out[ref] = {"text": cell.getString(), "bold": cell.CharWeight >= 150,
                        "italic": cell.CharPosture.value != "NONE",
                        "color": cell.CharColor & 0xFFFFFF if cell.CharColor != -1 else None,
                        "fill": cell.CellBackColor & 0xFFFFFF if cell.CellBackColor != -1 else None}
        return out
    finally:
        doc.close(True)


def openpyxl_read(path):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    out = {}
    for ref in list(EDITS) + STYLED:
        k = sheet[ref]
        colour = k.font.color.rgb if k.font.color is not None and k.font.color.type == "rgb" else None
        fill = k.fill.fgColor.rgb if k.fill.fill_type == "solid" else None
        out[ref] = {"format": k.number_format, "bold": bool(k.font.b), "italic": bool(k.font.i),
                    "color": int(colour[-6:], 16) if isinstance(colour, str) else None,
                    "fill": int(fill[-6:], 16) if isinstance(fill, str) else None, "value": k.value}
    return out


def check(saved, office, idiom):
    problems, notes = [], []
    ours_text, peer, gnu, pdf = ours(saved), uno(office, saved), gnumeric(saved), drawn(saved)
    files = openpyxl_read(saved)
    for ref, (_, pieces) in EDITS.items():
        fmt = files[ref]["format"]
        for piece in pieces:
            if piece not in fmt:
                problems.append("%s %s: openpyxl reads the number format %r, without %r" % (idiom, ref, fmt, piece))
        text = ours_text[ref]
        if not text:
            problems.append("%s %s: kelmo text shows nothing" % (idiom, ref))
        if text and text not in pdf:
            problems.append("%s %s: kelmo text shows %r, the grid's drawing (PDF) not" % (idiom, ref, text))
        for name, shown in (("LibreOffice", peer[ref]["text"]), ("gnumeric", gnu[ref])):
            if shown == text:
                continue
            line = "%s %s: kelmo %r, %s %r (format %r)" % (idiom, ref, text, name, shown, fmt)
            if ref in KNOWN:
                notes.append(line + ": " + KNOWN[ref])
            else:
                problems.append(line)
    if files["D1"]["value"] != "0123" or not isinstance(files["D1"]["value"], str):
        problems.append("%s D1: the number typed into a Text cell reads %r" % (idiom, files["D1"]["value"]))
    for ref in STYLED:
        f, p = files[ref], peer[ref]
        if not f["bold"] or f["italic"]:
            problems.append("%s %s: openpyxl reads bold %s italic %s" % (idiom, ref, f["bold"], f["italic"]))
        if f["fill"] is None or f["color"] is None:
            problems.append("%s %s: openpyxl reads fill %s text colour %s" % (idiom, ref, f["fill"], f["color"]))
        if (p["bold"], p["italic"], p["fill"], p["color"]) != (f["bold"], f["italic"], f["fill"], f["color"]):
            problems.append("%s %s: LibreOffice reads %s, openpyxl %s" % (idiom, ref, p, f))
    return problems, notes


def uno_layout(office, path):
    doc = office.load(path)
    try:
        sheet = doc.Sheets.getByName("Types")
        out = {"cells": {}}
        for ref in list(ALIGNED) + ["F5"]:
            col, row = column_row(ref)
            cell = sheet.getCellByPosition(col, row)
            out["cells"][ref] = (cell.HoriJustify.value, int(cell.VertJustify), bool(cell.IsTextWrapped))
        out["B2:D3"] = sheet.getCellRangeByName("B2:D3").getIsMerged()
        out["layout A1:C1"] = doc.Sheets.getByName("Layout").getCellRangeByName("A1:C1").getIsMerged()
        out["widths"] = [sheet.Columns.getByIndex(c).Width for c in range(2, 6)]
        out["heights"] = [sheet.Rows.getByIndex(r).Height * 72 / 2540 for r in range(3, 6)]
        return out
    finally:
        doc.close(True)


def check_layout(saved, office, idiom, width, height):
    """The Align and Size pages' edits as openpyxl and LibreOffice read
    them: widths in characters are the slider's units over the units per
    character, heights the slider's points."""
    import openpyxl
    problems = []
    book = openpyxl.load_workbook(saved)
    sheet = book["Types"]
    for ref, want in ALIGNED.items():
        a = sheet[ref].alignment
        # No vertical is the file's default, the bottom.
        if (a.horizontal, a.vertical or "bottom") != want:
            problems.append("%s %s: openpyxl reads %s/%s, not %s/%s" % ((idiom, ref, a.horizontal, a.vertical) + want))
    if not sheet["F5"].alignment.wrap_text:
        problems.append("%s F5: openpyxl reads no wrap" % idiom)
    ranges = [str(r) for r in sheet.merged_cells.ranges]
    if ranges != ["B2:D3"]:
        problems.append("%s: openpyxl reads the merged ranges %s, not B2:D3" % (idiom, ranges))
    if book["Layout"].merged_cells.ranges:
        problems.append("%s Layout: the file's A1:C1 is still merged: %s" % (idiom, book["Layout"].merged_cells.ranges))
    widths = {}
    for d in sheet.column_dimensions.values():
        for c in range((d.min or 1), (d.max or d.min or 1) + 1):
            widths[c] = d.width
    want = width / UNITS_PER_CHARACTER
    for c in (3, 4, 5):
        if widths.get(c) is None or abs(widths[c] - want) > 1:
            problems.append("%s column %d: openpyxl reads width %s, not %.2f characters" % (idiom, c, widths.get(c), want))
    for r in (4, 5, 6):
        got = sheet.row_dimensions[r].height
        if got is None or abs(got - height) > 0.5:
            problems.append("%s row %d: openpyxl reads height %s, not %d" % (idiom, r, got, height))
    lo = uno_layout(office, saved)
    wanted = {"A3": ("CENTER", 1), "A4": ("CENTER", 1), "A5": ("RIGHT", 3), "A6": ("RIGHT", 3)}
    for ref, (horizontal, vertical) in wanted.items():
        got = lo["cells"][ref]
        if got[:2] != (horizontal, vertical):
            problems.append("%s %s: LibreOffice reads HoriJustify %s VertJustify %s" % (idiom, ref, got[0], got[1]))
    if not lo["cells"]["F5"][2]:
        problems.append("%s F5: LibreOffice reads IsTextWrapped false" % idiom)
    if not lo["B2:D3"] or lo["layout A1:C1"]:
        problems.append("%s: LibreOffice reads B2:D3 merged %s, Layout A1:C1 merged %s" % (idiom, lo["B2:D3"],
                                                                                          lo["layout A1:C1"]))
    c, d, e, f = lo["widths"]
    if not (abs(c - d) <= 2 and abs(d - e) <= 2 and abs(c - f) > 50):
        problems.append("%s: LibreOffice reads the widths of C:F %s (1/100 mm)" % (idiom, lo["widths"]))
    for r, got in zip((4, 5, 6), lo["heights"]):
        if abs(got - height) > 0.5:
            problems.append("%s row %d: LibreOffice reads the height %.2f points, not %d" % (idiom, r, got, height))
    note = "%s: the width slider's %d units are %.2f characters; LibreOffice's C is %d (1/100 mm)" % (
        idiom, width, want, c)
    return problems + drawn_layout(saved, idiom), note


def drawn_layout(saved, idiom):
    """The Types sheet printed by kelmo (its used range as openpyxl counts
    it) and by LibreOffice
    (one page a sheet), read as the grid check reads them: the merged
    block's and the wrapped text's words in both, the wrap over more than
    one row in both; rows that differ are printed with the grid check's
    count."""
    import grid_print_libreoffice as grid
    import openpyxl
    problems = []
    ours_pdf = saved + "-types.pdf"
    used = openpyxl.load_workbook(saved)["Types"].calculate_dimension()
    result = subprocess.run([KELMO, "convert", saved, ours_pdf, "--sheet", "Types", "--range", used],
                            capture_output=True, text=True, timeout=240)
    if result.returncode != 0:
        return ["%s: kelmo convert --range %s: %s" % (idiom, used, result.stderr.strip())]
    theirs_pdf = libreoffice.convert([saved], "pdf:" + grid.FILTER, os.path.join(WORK, idiom + "-lo"),
                                     timeout=300).get(os.path.abspath(saved))
    if not theirs_pdf:
        return ["%s: LibreOffice wrote no PDF of %s" % (idiom, saved)]
    ours, theirs = grid.page_rows(ours_pdf)[0], grid.page_rows(theirs_pdf)[0]
    words = set(LONG_TEXT.split())
    for name, rows in (("kelmo", ours), ("LibreOffice", theirs)):
        holding = [r for r in rows if words & set(r.split())]
        shown = set(w for r in holding for w in r.split()) & words
        if shown != words:
            problems.append("%s: %s's page shows of the wrapped text only %s" % (idiom, name, sorted(shown)))
        if len(holding) < 2:
            problems.append("%s: %s's page holds the wrapped text on %d row(s): %s" % (idiom, name, len(holding),
                                                                                     holding))
    agree, differ = grid.compare(ours, theirs)
    print("%s: the Types sheet's print, %d of LibreOffice's %d rows agree" % (idiom, agree, len(theirs)))
    for mine, lo in differ:
        print("  kelmo %s | LibreOffice %s" % ([str(r) for r in mine], [str(r) for r in lo]))
    return problems


def main():
    server, display = xvfb.start_xvfb("1280x1100x24")
    saved = []
    try:
        for idiom in os.environ.get("KELMO_FORMAT_CELLS_IDIOMS", "phone,pad").split(","):
            saved.append((idiom, one_round(display, idiom)))
    finally:
        server.terminate()
        server.wait(timeout=20)
    problems, notes = [], []
    with libreoffice.Session() as office:
        for idiom, (path, width, height) in saved:
            p, n = check(path, office, idiom)
            problems += p
            notes += n
            p, n = check_layout(path, office, idiom, width, height)
            problems += p
            notes.append(n)
    for line in notes:
        print("note: " + line)
    for line in problems:
        print("FAIL: " + line)
    if problems:
        return 1
    print("ok: Currency, Number, Date, Time, Date / Time, Percentage and Text set through the Format Cells panel "
          "and bold, italic, a fill and a text colour through its Style page, alignments, a merge, an unmerge, "
          "a wrap, widths and heights through its Align and Size pages, in kelmo-office's window opened from the "
          "browser on both idioms; openpyxl reads the formats, styles, alignments, merges and sizes, LibreOffice "
          "the same, and kelmo text's strings are in the grid's drawing")
    return 0


if __name__ == "__main__":
    sys.exit(main())
