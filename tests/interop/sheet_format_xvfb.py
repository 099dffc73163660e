"""sheet_format_xvfb.py OFFICE KELMO CORPUS WORK: see sheet_format_xvfb.sh. Cells
are reached through "Goto Cell" (a click on the formula bar's reference
label, the reference typed, Return) and blocks by shift+arrows; the format
bar's controls, the colour chooser and the font chooser are found in the
window's view list. What a file held before is read first, so the
expectations follow the file: a toggle makes a block wholly bold unless it
was wholly bold already."""

import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import libreoffice  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SCROLL_VIEW_TAG = 10000
FONT_CONTROL_TAG = 3842
CHARACTER_CONTROL_TAG = 3843
PAGED_CHOOSER_TAG = 10003
# The chooser's first page: a red and a yellow tile (their centres from the
# chooser's top-left corner) and the colours they stand for.
RED_TILE, RED = (55, 262), 0xFF0000
YELLOW_TILE, YELLOW = (263, 262), 0xFFFF00
# The font picker's wheels: the family 240 wide, the size 40 beside it;
# a tap a row below the selection band steps one row.
ROW = 40
SIZES = [6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 32, 36, 48, 72]
# The format bar's second page (a tap right of its page control's dots),
# where the alignment and the borders controls (both tagged 3848) are.
SHARED_TAG = 3848
BOLD = ["A1", "B1", "A2", "B2"]
# What the border and alignment commands leave: each side (left, right,
# top, bottom) none, thin or medium, and the horizontal alignment. A10's
# right edge is B10's left: the files give it to both cells.
SIDES = {"A10": ("none", "medium", "none", "none"), "B10": ("medium", "none", "none", "none"),
         "A12": ("thin",) * 4, "B13": ("thin",) * 4, "D12": ("none",) * 4, "E13": ("none",) * 4}
ALIGN = {"C3": "left", "D3": "center", "E3": "right", "C4": "general"}
ITALIC = ["A3", "A4"]
# The phone's font picker (its tag) and the family its wheel is turned to.
FONT_PICKER_TAG = 105
PHONE_FAMILY = "Liberation Serif"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Window:
    """kelmo-office on a container holding the workbook: Local Files, then
    the workbook's row, each found by its text in the window's view list
    (the user guide the first start writes is listed beside it)."""

    def __init__(self, display, root, stem, name, idiom):
        self.display = display
        self.out = os.path.join(root, "Documents", stem + os.path.splitext(name)[1])
        self.tree = os.path.join(WORK, name + "-tree.jsonl")
        self.log = open(os.path.join(WORK, name + ".log"), "w+")
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.xdo("search", "--sync", "--onlyvisible", "--name", "Kelmo")
        xvfb.wait_still(display)
        if idiom == "pad":
            self.click(xvfb.PAD_OPEN_BUTTON)
        self.click(self.centre(self.view(text="Local Files", timeout=60)))
        self.click(self.centre(self.view(text=stem, timeout=60)))
        xvfb.find_view(self.tree, tag=SCROLL_VIEW_TAG, timeout=120)
        xvfb.wait_still(display)

    @staticmethod
    def centre(view):
        return (view["x"] + view["w"] / 2, view["y"] + view["h"] / 2)

    def view(self, tag=None, type=None, text=None, timeout=20):
        deadline = time.time() + timeout
        while True:
            for v in reversed(xvfb.shown_views(self.tree)):
                if (tag is None or v["tag"] == tag) and (type is None or v["type"] == type) \
                        and (text is None or v.get("text") == text):
                    return v
            if time.time() > deadline:
                fail("no view %r %r %r in %s" % (tag, type, text, self.tree))
            time.sleep(0.2)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=self.display), check=True,
                       timeout=30, capture_output=True)

    def click(self, point):
        self.xdo("mousemove", str(int(point[0])), str(int(point[1])), "click", "1")
        time.sleep(0.3)
        xvfb.wait_still(self.display)

    def keys(self, *names):
        self.xdo("key", "--delay", "120", *names)
        xvfb.wait_still(self.display)

    def goto(self, reference):
        grid = self.view(SCROLL_VIEW_TAG)
        self.click((20, grid["y"] - 14))
        self.xdo("type", "--delay", "60", reference)
        self.keys("Return")

    def segment(self, tag, index, count):
        control = self.view(tag)
        self.click((control["x"] + control["w"] * (index + 0.5) / count, control["y"] + control["h"] / 2))

    def shared_segment(self, borders, index, count):
        """The borders control (borders) or the alignment control, both
        tagged 3848: the borders one has 7 segments, the other 4."""
        controls = [v for v in xvfb.shown_views(self.tree) if v["tag"] == SHARED_TAG
                    and v["type"] == "UISegmentedControl"]
        controls.sort(key=lambda v: v["x"])
        if len(controls) < 2:
            fail("the format bar's second page shows %d controls tagged 3848" % len(controls))
        control = controls[-1] if borders else controls[0]
        self.click((control["x"] + control["w"] * (index + 0.5) / count, control["y"] + control["h"] / 2))

    def pick_colour(self, segment, tile):
        self.segment(CHARACTER_CONTROL_TAG, segment, 6)
        chooser = self.view(PAGED_CHOOSER_TAG)
        self.click((chooser["x"] + tile[0], chooser["y"] + tile[1]))
        time.sleep(0.6)

    def pick_font(self, size_steps, family_steps):
        self.segment(FONT_CONTROL_TAG, 0, 2)
        picker = self.view(type="UIPickerView")
        band = picker["y"] + picker["h"] / 2
        for _ in range(size_steps):
            self.click((picker["x"] + 240 + 20, band + ROW))
        for _ in range(family_steps):
            self.click((picker["x"] + 120, band + ROW))
        apply = self.view(text="Apply")
        self.click((apply["x"] + apply["w"] / 2, apply["y"] + apply["h"] / 2))

    def centre_click(self, view):
        self.click((view["x"] + view["w"] / 2, view["y"] + view["h"] / 2))

    def phone_menu(self, page, index, label):
        """The phone toolbar's menu at INDEX of PAGE (0 or 1), then its item
        LABEL. The page is turned by a tap beside the page control's dots."""
        # A menu chosen just before may still be fading out: a tap then
        # lands on it and is lost, so its going is waited for first.
        self.wait_no_menu()
        control = self.view(type="UIPageControl")
        middle = control["x"] + control["w"] / 2
        self.click((middle + (40 if page else -40), control["y"] + control["h"] / 2))
        items = sorted((v for v in xvfb.shown_views(self.tree) if v["type"] == "UIBarItemView"
                        and v["y"] >= control["y"] - 44), key=lambda v: v["x"])
        if len(items) <= index:
            fail("the phone toolbar shows %d items" % len(items))
        self.centre_click(items[index])
        self.centre_click(self.view(type="PopupMenuViewPart", text=label))
        self.wait_no_menu()

    def wait_no_menu(self, timeout=20):
        deadline = time.time() + timeout
        while any(v["type"] == "PopupMenuViewPart" for v in xvfb.shown_views(self.tree)):
            if time.time() > deadline:
                fail("a pop-up menu stayed up in %s" % self.tree)
            time.sleep(0.2)
        xvfb.wait_still(self.display)

    def picker_wheel(self, component, want, limit=400):
        """Turns the phone picker's wheel COMPONENT (0 the family, 1 the
        size) a notch at a time until its selected row reads WANT: down the
        list first, then up."""
        def selected():
            parts = sorted((v for v in xvfb.shown_views(self.tree) if v["type"] == "UIPickerViewPart"),
                           key=lambda v: v["x"])
            return parts[component] if len(parts) > component else None
        for button in ("5", "4"):
            last, same = None, 0
            for _ in range(limit):
                part = selected()
                if part is None:
                    fail("the font picker shows no selected rows")
                if part["text"] == want:
                    return
                same = same + 1 if part["text"] == last else 0
                if same >= 3:
                    break
                last = part["text"]
                # A notch settles in an animation: the next is read once the
                # screen and the written view list are still.
                self.xdo("mousemove", str(int(part["x"] + part["w"] / 2)), str(int(part["y"] + part["h"] / 2)),
                         "click", button)
                xvfb.wait_still(self.display, interval=0.15)
                time.sleep(0.2)
        fail("the font picker's wheel %d never reads %r" % (component, want))

    def save(self):
        """Control+S writes the container's file in place: done once its
        time moves past the one set before the start and a reader opens it."""
        before = os.stat(self.out).st_mtime
        self.keys("ctrl+s")
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.stat(self.out).st_mtime != before:
                try:
                    READERS[os.path.splitext(self.out)[1]](self.out, ["A1"])
                    return
                except Exception:
                    pass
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


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def address(ref):
    return int(ref[1:]) - 1, ord(ref[0]) - 65


def read_xlsx(path, refs):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    out = {}
    for ref in refs:
        k = sheet[ref]
        colour = k.font.color.rgb if k.font.color is not None and k.font.color.type == "rgb" else None
        fill = k.fill.fgColor.rgb if k.fill.fill_type == "solid" else None
        out[ref] = {"bold": bool(k.font.b), "italic": bool(k.font.i), "name": k.font.name,
                    "size": float(k.font.sz or 0),
                    "color": int(colour[-6:], 16) if isinstance(colour, str) else None,
                    "fill": int(fill[-6:], 16) if isinstance(fill, str) else None,
                    "sides": tuple(side.style or "none" for side in (k.border.left, k.border.right, k.border.top,
                                                                    k.border.bottom)),
                    "align": k.alignment.horizontal or "general"}
    return out


XLS_LINES = {0: "none", 1: "thin", 2: "medium"}
XLS_ALIGN = {0: "general", 1: "left", 2: "center", 3: "right"}


def read_xls(path, refs):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)

    def rgb(index):
        colour = book.colour_map.get(index)
        return (colour[0] << 16) | (colour[1] << 8) | colour[2] if colour else None
    out = {}
    for ref in refs:
        row, col = address(ref)
        xf = book.xf_list[sheet.cell_xf_index(row, col)] if row < sheet.nrows and col < sheet.ncols else book.xf_list[0]
        font = book.font_list[xf.font_index]
        fill = rgb(xf.background.pattern_colour_index) if xf.background.fill_pattern == 1 else None
        b = xf.border
        out[ref] = {"bold": font.bold, "italic": bool(font.italic), "name": font.name, "size": font.height / 20.0,
                    "color": rgb(font.colour_index), "fill": fill,
                    "sides": tuple(XLS_LINES.get(v, str(v)) for v in (b.left_line_style, b.right_line_style,
                                                                        b.top_line_style, b.bottom_line_style)),
                    "align": XLS_ALIGN.get(xf.alignment.hor_align, str(xf.alignment.hor_align))}
    return out


READERS = {".xlsx": read_xlsx, ".xls": read_xls}


def read_uno(office, path, refs, pdf=None):
    """The cells' properties as LibreOffice reads them; with PDF, its print
    of the file there as well."""
    doc = office.load(path)
    try:
        if pdf:
            import uno
            doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(pdf)),
                           libreoffice.props(FilterName="calc_pdf_Export"))
        sheet = doc.Sheets.getByIndex(0)
        out = {}
        for ref in refs:
            row, col = address(ref)
            cell = sheet.getCellByPosition(col, row)
            back = cell.CellBackColor
            widths = [line.OuterLineWidth + line.InnerLineWidth for line in
                      (cell.LeftBorder, cell.RightBorder, cell.TopBorder, cell.BottomBorder)]
            out[ref] = {"widths": widths, "align": cell.HoriJustify.value,
                        "bold": cell.CharWeight >= 150, "italic": int(cell.CharPosture.value != "NONE"),
                        "name": cell.CharFontName, "size": float(cell.CharHeight),
                        "color": cell.CharColor & 0xFFFFFF if cell.CharColor != -1 else None,
                        "fill": back & 0xFFFFFF if back != -1 else None}
        return out
    finally:
        doc.close(True)


def one_round(display, source, name, reader, idiom):
    """The workbook copied into a new container's Documents and opened
    from kelmo-office's browser; the steps; Control+S. Answers the copy
    as it stood and the saved file."""
    book = os.path.join(WORK, idiom + "-" + name)
    shutil.copyfile(source, book)
    os.chmod(book, 0o600)
    # The chooser opens on A7's size (a size it lists): so many rows down
    # to 18.
    start = int(reader(book, ["A7"])["A7"]["size"])
    if start not in SIZES or start > 18:
        fail("%s: A7's size %s is not one the chooser steps from to 18" % (name, start))
    root = os.path.join(WORK, idiom + "-" + name.replace(".", "-") + "-root")
    kelmo("container", "init", root)
    stem = os.path.splitext(name)[0]
    target = os.path.join(root, "Documents", name)
    shutil.copyfile(book, target)
    os.chmod(target, 0o600)
    # An hour back: a save shows as a change of time however soon it comes.
    then = time.time() - 3600
    os.utime(target, (then, then))
    window = Window(display, root, stem, idiom + "-" + name, idiom)
    out = window.out
    phone = idiom == "phone"
    try:
        window.goto("A1")
        window.keys("shift+Down", "shift+Right")
        window.keys("ctrl+b")
        window.goto("A3")
        window.keys("shift+Down")
        window.keys("ctrl+i")
        if phone:
            # Font Style: the picker's wheels, then Done in the bar.
            window.goto("A7")
            window.phone_menu(0, 1, "Font Style")
            window.view(tag=FONT_PICKER_TAG)
            window.picker_wheel(0, PHONE_FAMILY)
            window.picker_wheel(1, "18")
            window.centre_click(window.view(type="UIBarItemView", text="Done"))
            if any(v["tag"] == FONT_PICKER_TAG for v in xvfb.shown_views(window.tree)):
                fail("%s %s: Done left the font picker up" % (idiom, name))
            for ref, label in (("C3", "Left Align"), ("D3", "Middle Align"), ("E3", "Right Align")):
                window.goto(ref)
                window.phone_menu(0, 1, label)
            window.goto("A10")
            for _ in range(3):
                window.phone_menu(1, 4, "Left Border")
            window.goto("B10")
            for _ in range(2):
                window.phone_menu(1, 4, "Left Border")
            window.goto("A12")
            window.keys("shift+Down", "shift+Right")
            window.phone_menu(1, 4, "All Borders")
            window.goto("D12")
            window.keys("shift+Down", "shift+Right")
            window.phone_menu(1, 4, "Outer Borders")
            window.phone_menu(1, 4, "No Borders")
        else:
            window.goto("B5")
            window.pick_colour(2, RED_TILE)
            window.goto("B6")
            window.pick_colour(3, YELLOW_TILE)
            window.goto("A7")
            window.pick_font(SIZES.index(18) - SIZES.index(start), 1)
            dots = window.view(type="UIPageControl")
            window.click((dots["x"] + dots["w"] / 2 + 40, dots["y"] + dots["h"] / 2))
            for ref, segment in (("C3", 0), ("D3", 1), ("E3", 2)):
                window.goto(ref)
                window.shared_segment(False, segment, 4)
            window.goto("A10")
            for _ in range(3):
                window.shared_segment(True, 1, 7)
            window.goto("B10")
            for _ in range(2):
                window.shared_segment(True, 1, 7)
            window.goto("A12")
            window.keys("shift+Down", "shift+Right")
            window.shared_segment(True, 5, 7)
            window.goto("D12")
            window.keys("shift+Down", "shift+Right")
            window.shared_segment(True, 6, 7)
            window.shared_segment(True, 0, 7)
        # Back to A1, so that the window shows the sheet from its origin
        # as the headless render draws it.
        window.goto("A1")
        shot = os.path.join(WORK, "%s-%s-window.png" % (idiom, name))
        subprocess.run(["import", "-window", "root", shot], env=dict(os.environ, DISPLAY=display), timeout=60,
                       capture_output=True)
        window.save()
    finally:
        window.close()
    saved = os.path.join(WORK, "saved-%s-%s" % (idiom, name))
    shutil.copyfile(out, saved)
    window_against_render(idiom, name, shot, saved)
    return book, saved


def window_against_render(idiom, name, shot_path, saved):
    """The window's grid after the commands against `kelmo convert` of the
    saved file (the cells the window shows whole, recalculated as the
    editor shows them): pixel for pixel outside the selected A1, within 8
    levels a channel (a row grown to a fractional height puts the header
    column's separators between pixels, which the window, at its scroll
    offset, and the picture smooth a few levels apart: at most 6 seen)."""
    from PIL import Image
    shot = Image.open(shot_path).convert("RGB")
    geometry = xvfb.grid_geometry(shot)
    if not geometry:
        fail("%s %s: no grid in the window (%s)" % (idiom, name, shot_path))
    ncols, nrows = len(geometry["columns"]) - 2, len(geometry["rows"]) - 2
    render = os.path.join(WORK, "%s-%s-render.png" % (idiom, name))
    subprocess.run([KELMO, "convert", saved, render, "--range", "A1:%s%d" % (chr(64 + ncols), nrows), "--recalc"],
                   check=True, timeout=300, capture_output=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    found = xvfb.grid_differences(shot, Image.open(render).convert("RGB"), geometry, (0, 0), tolerance=8)
    if found is None:
        fail("%s %s: no grid in kelmo convert's picture (%s)" % (idiom, name, render))
    if found[0]:
        fail("%s %s: %d pixels of the window's grid differ from kelmo convert of the saved file (%s, %s), first %s"
             % (idiom, name, len(found[0]), shot_path, render, found[0][:5]))
    print("%s %s: the window's grid equals kelmo convert of the saved file" % (idiom, name))


def page_image(pdf, name):
    """Page 1 of PDF at 144 dots an inch, as numpy RGB."""
    import numpy
    from PIL import Image
    stem = os.path.join(WORK, name)
    subprocess.run(["pdftoppm", "-r", "144", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, stem], check=True,
                   timeout=120, capture_output=True)
    return numpy.asarray(Image.open(stem + ".png").convert("RGB")).astype(int)


def page_words(pdf):
    """Page 1's words with their boxes at 144 dots an inch."""
    import re
    text = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, "-"], check=True, timeout=120,
                          capture_output=True, text=True).stdout
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                         text):
        x0, y0, x1, y1 = (float(v) * 2 for v in m.groups()[:4])
        words.append((m.group(5), x0, y0, x1, y1))
    return words


def strokes(pixels, length, vertical):
    """The page's straight dark strokes of at least LENGTH pixels, across
    (vertical: down) the page: the positions where such a run is, runs of
    neighbouring positions taken as one stroke. Returns the strokes'
    (position, start, end)."""
    import numpy
    dark = pixels.max(axis=2) < 110
    lines = dark.T if vertical else dark
    found = []
    for index, line in enumerate(lines):
        padded = numpy.concatenate(([0], line.astype(int), [0]))
        edges = numpy.flatnonzero(numpy.diff(padded))
        for start, end in zip(edges[::2], edges[1::2]):
            if end - start >= length:
                found.append((index, int(start), int(end)))
    # A run next to a stroke's last line and overlapping it widens that
    # stroke (a line a few pixels thick); any other starts one.
    merged = []
    for index, start, end in sorted(found):
        for k, (first, low, high, last) in enumerate(merged):
            if index - last == 1 and start < high and end > low:
                merged[k] = (first, min(low, start), max(high, end), index)
                break
        else:
            merged.append((index, start, end, index))
    return [(m[0], m[1], m[2]) for m in merged]


def outside_words(found, words, vertical):
    """The strokes that do not lie within a word's box (a tall glyph's
    stem or bar), with two pixels' slack."""
    def inside(stroke, word):
        at, start, end = stroke
        x0, y0, x1, y1 = word[1] - 2, word[2] - 2, word[3] + 2, word[4] + 2
        if vertical:
            return x0 <= at <= x1 and y0 <= start and end <= y1
        return y0 <= at <= y1 and x0 <= start and end <= x1
    return [f for f in found if not any(inside(f, w) for w in words)]


def fill_at(pixels, box):
    """The most common colour inside a word's box: the cell's fill between
    the glyphs."""
    import collections
    x0, y0, x1, y1 = (int(round(v)) for v in box)
    area = pixels[y0:y1, x0:x1].reshape(-1, 3)
    return collections.Counter(map(tuple, area)).most_common(1)[0][0]


def pages_against_libreoffice(saved, lo_pdf, idiom, name, fill_words):
    """kelmo convert's PDF of the saved sheet against LibreOffice's: the
    filled cell's colour (B6, found by FILL_WORDS: A6's text, a text at
    B's left, a number at its right) within 8 a channel, and the border strokes, counted on page 1, the same number
    each way, each as the commands drew them: the medium edge between A10
    and B10, the frame and middle of A12:B13 across and down (three each),
    nothing for D12:E13."""
    ours = os.path.join(WORK, "%s-%s-kelmo.pdf" % (idiom, name))
    subprocess.run([KELMO, "convert", saved, ours], check=True, timeout=300, capture_output=True,
                   env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    problems, counts = [], {}
    for who, pdf in (("kelmo", ours), ("LibreOffice", lo_pdf)):
        pixels = page_image(pdf, "%s-%s-%s" % (idiom, name, who))
        words = page_words(pdf)
        # The row pitch, the least step between the texts' tops: strokes
        # down the page are at least most of a row, across at least two
        # and a half rows' worth (a column is wider than that).
        tops = sorted({round(w[2]) for w in words})
        steps = [b - a for a, b in zip(tops, tops[1:]) if b - a > 8]
        pitch = min(steps) if steps else 20
        down = outside_words(strokes(pixels, int(pitch * 0.7), True), words, True)
        across = outside_words(strokes(pixels, int(pitch * 2.5), False), words, False)
        counts[who] = (len(down), len(across))
        if fill_words:
            # B6's box: the row of A6's label, the column from a text
            # starting at B's left to a number ending at its right.
            label, left, right = ([w for w in words if w[0] == text] for text in fill_words)
            if not (label and left and right):
                problems.append("%s %s: %s's page lacks one of the words %s" % (idiom, name, who, fill_words))
            else:
                colour = fill_at(pixels, (left[0][1], label[0][2], right[0][3], label[0][4]))
                if max(abs(a - b) for a, b in zip(colour, (255, 255, 0))) > 8:
                    problems.append("%s %s: %s's page fills B6 with %s, not yellow" % (idiom, name, who, colour))
    if counts["kelmo"] != counts["LibreOffice"] or counts["kelmo"] != (4, 3):
        problems.append("%s %s: border strokes down and across: kelmo %s, LibreOffice %s, the commands (4, 3)"
                        % (idiom, name, counts["kelmo"], counts["LibreOffice"]))
    return problems


def check(before, after, uno_after, where, idiom):
    problems = []
    phone = idiom == "phone"
    all_bold = all(before[ref]["bold"] for ref in BOLD)
    all_italic = all(before[ref]["italic"] for ref in ITALIC)
    for readings, reader in ((after, "the file's reader"), (uno_after, "LibreOffice")):
        for ref in BOLD:
            if readings[ref]["bold"] != (not all_bold):
                problems.append("%s: %s reads %s bold %s" % (where, reader, ref, readings[ref]["bold"]))
        for ref in ITALIC:
            if bool(readings[ref]["italic"]) != (not all_italic):
                problems.append("%s: %s reads %s italic %s" % (where, reader, ref, readings[ref]["italic"]))
        if not phone and readings["B5"]["color"] != RED:
            problems.append("%s: %s reads B5's text colour %s" % (where, reader, readings["B5"]["color"]))
        if not phone and readings["B6"]["fill"] != YELLOW:
            problems.append("%s: %s reads B6's fill %s" % (where, reader, readings["B6"]["fill"]))
        if readings["A7"]["size"] != 18:
            problems.append("%s: %s reads A7's size %s" % (where, reader, readings["A7"]["size"]))
        if phone and readings["A7"]["name"] != PHONE_FAMILY:
            problems.append("%s: %s reads A7's family %s, not %s" % (where, reader, readings["A7"]["name"],
                                                                     PHONE_FAMILY))
        if readings["A7"]["name"] == before["A7"]["name"]:
            problems.append("%s: %s reads A7's family unchanged (%s)" % (where, reader, readings["A7"]["name"]))
        # Cells the commands did not reach keep what they had.
        for ref in ("C1", "A5", "A8"):
            for key in ("bold", "italic", "size"):
                if bool(readings[ref][key]) != bool(before[ref][key]) and key != "size":
                    problems.append("%s: %s reads %s %s changed" % (where, reader, ref, key))
    for ref, sides in SIDES.items():
        if after[ref]["sides"] != sides:
            problems.append("%s: the file's reader reads %s's sides %s, not %s" % (where, ref, after[ref]["sides"],
                                                                                   sides))
        widths = uno_after[ref]["widths"]
        # LibreOffice's widths: none 0, thin less than medium.
        for side, width in zip(sides, widths):
            if (side == "none") != (width == 0):
                problems.append("%s: LibreOffice reads %s's sides %s for %s" % (where, ref, widths, sides))
                break
        if sides[0] == "medium" and not widths[0] > uno_after["A12"]["widths"][0]:
            problems.append("%s: LibreOffice's medium %s is no wider than its thin %s" % (
                where, widths[0], uno_after["A12"]["widths"][0]))
    uno_align = {"general": "STANDARD", "left": "LEFT", "center": "CENTER", "right": "RIGHT"}
    for ref, align in ALIGN.items():
        if after[ref]["align"] != align or uno_after[ref]["align"] != uno_align[align]:
            problems.append("%s: %s's alignment reads %s and %s in LibreOffice, not %s" % (
                where, ref, after[ref]["align"], uno_after[ref]["align"], align))
    if after["A7"]["name"] != uno_after["A7"]["name"]:
        problems.append("%s: A7's family reads %s, LibreOffice %s" % (where, after["A7"]["name"],
                                                                     uno_after["A7"]["name"]))
    return problems


def main():
    refs = BOLD + ITALIC + ["B5", "B6", "A7", "C1", "A5", "A8"] + list(SIDES) + list(ALIGN)
    rounds = [("generated/gen-xlsx-openpyxl.xlsx", "Formats.xlsx", read_xlsx),
              ("generated/gen-xls-xlwt.xls", "Formats.xls", read_xls)]
    server, display = xvfb.start_xvfb("1280x1024x24")
    saved = []
    try:
        for idiom in ("pad", "phone"):
            for source, name, reader in rounds:
                book, out = one_round(display, os.path.join(CORPUS, source), name, reader, idiom)
                saved.append((book, out, reader, name, idiom))
    finally:
        server.terminate()
        server.wait(timeout=20)
    problems = []
    with libreoffice.Session() as office:
        for book, out, reader, name, idiom in saved:
            before = reader(book, refs)
            lo_pdf = os.path.join(WORK, "%s-%s-libreoffice.pdf" % (idiom, name))
            problems += check(before, reader(out, refs), read_uno(office, out, refs, lo_pdf), idiom + " " + name,
                              idiom)
            # The pad's round filled B6.
            fill_words = None if idiom == "phone" else (("unicode", "plain", "42") if name.endswith(".xlsx")
                                                        else ("boolean", "Value", "42"))
            problems += pages_against_libreoffice(out, lo_pdf, idiom, name, fill_words)
    for line in problems:
        print("FAIL: " + line)
    if problems:
        return 1
    print("ok: Control+B and Control+I on ranges, a text colour and a fill from the colour popovers, a size and a "
          "family from the font chooser and Apply, Left, Middle and Right, Left Border three times and twice, All "
          "Borders, Outer Borders and No Borders, Control+S, in kelmo-office's window on an XLSX and an XLS opened from its browser; on "
          "the phone Font Style's wheels to Liberation Serif 18 and Done, the Format and Borders menus; openpyxl, xlrd and "
          "LibreOffice's UNO read the same; each window's grid equals kelmo convert's picture of the saved file, and "
          "kelmo convert's PDF of it LibreOffice's in B6's fill and the border strokes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
