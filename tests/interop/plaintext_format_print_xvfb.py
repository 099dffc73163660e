"""plaintext_format_print_xvfb.py KELMO WORK: see plaintext_format_print_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import print_cups  # noqa: E402

KELMO, WORK = sys.argv[1:3]
NAME = "Licence-%d" % os.getpid()
SOURCE = "/usr/share/common-licenses/GPL-3"


failures = []


def fail(message):
    for failure in failures:
        print("FAIL: " + failure)
    print("FAIL: " + message)
    sys.exit(1)


def new_output(before, seconds=120):
    folder = os.path.expanduser("~/PDF")
    deadline = time.time() + seconds
    while time.time() < deadline:
        if os.path.isdir(folder):
            for name in sorted(n for n in set(os.listdir(folder)) - before if n.startswith(NAME)):
                path = os.path.join(folder, name)
                size = os.path.getsize(path)
                time.sleep(0.5)
                if size > 0 and os.path.getsize(path) == size and "Pages:" in print_cups.run(["pdfinfo", path]).stdout:
                    return path
        time.sleep(0.3)
    return None


with open(SOURCE, "rb") as f:
    original = f.read()
# A 60 by 40 PNG to paste.
PICTURE = os.path.join(WORK, "picture.png")
from PIL import Image  # noqa: E402
Image.new("RGB", (60, 40), (40, 120, 200)).save(PICTURE)
TABLE = os.path.join(WORK, "table.bin")
subprocess.run([KELMO, "edit", "--new", "txt", "-e", "table 0:0 3 2", "-e", "copy 0:0 6 " + TABLE, "-o",
                os.path.join(WORK, "table.txt")], check=True, capture_output=True, timeout=60)
workdir = os.path.join(WORK, "cups")
os.makedirs(workdir)
cups, socket, env = print_cups.start_server(workdir)
before = print_cups.listing()
root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
saved = os.path.join(root, "Documents", NAME + ".txt")
shutil.copyfile(SOURCE, saved)
subprocess.run([KELMO, "container", "config", root, "set", "allowPrinting=1"], check=True, capture_output=True)
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb("1280x1100x24")
screen = None
out = None
import numpy as np  # noqa: E402


def capture():
    return np.frombuffer(xvfb.wait_still(display, interval=0.25), np.uint8).reshape(1100, 1280, 3)


def text_lines(shot, view, right):
    """The rows of ink of the text left of x = right: (top, bottom) of
    each line, in order."""
    x0, y0 = int(view["x"]) + 2, int(view["y"]) + 2
    dark = (shot[y0:int(view["y"] + view["h"]), x0:right, :].sum(axis=2) < 3 * 128).any(axis=1)
    lines, top = [], None
    for y, ink in enumerate(dark):
        if ink and top is None:
            top = y
        elif not ink and top is not None:
            lines.append((y0 + top, y0 + y))
            top = None
    return lines


def words_on(shot, line, x0, right):
    """The words of a line of ink: (left, right) of each run of ink
    columns, runs closer than a space joined."""
    dark = (shot[line[0]:line[1], x0:right, :].sum(axis=2) < 3 * 128).any(axis=0)
    words, start, gap = [], None, 0
    for x, ink in enumerate(dark):
        if ink:
            if start is None:
                start = x
            gap = 0
        elif start is not None:
            gap += 1
            if gap >= 4:
                words.append((x0 + start, x0 + x - gap + 1))
                start = None
    if start is not None:
        words.append((x0 + start, right))
    return words


try:
    window_env = dict(env, DISPLAY=display, KELMO_VIEW_TREE=tree)
    with open(os.path.join(WORK, "stderr.txt"), "wb") as log:
        # The app's plain-text screen over the container's file, opened as
        # the app opens it, with the bench's colour pane beside the text.
        screen = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/" + NAME + ".txt", "--panel",
                                   "colours"], env=window_env, stdout=subprocess.PIPE, stderr=log)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=window_env, check=True,
                   capture_output=True, timeout=60)

    def xdo(*arguments):
        subprocess.run(["xdotool"] + list(arguments), env=window_env, check=True, timeout=60)

    def click(x, y, times=1):
        xdo("mousemove", str(int(x)), str(int(y)), "click", "--repeat", str(times), "--delay", "80", "1")

    def tap(text, kind=None):
        xvfb.wait_still(display, interval=0.25)
        x, y = xvfb.find_view(tree, text, kind)
        click(x, y)

    def key(name):
        xvfb.wait_still(display, interval=0.25)
        xdo("key", name)

    def said(want):
        """The bench's next line (within 30 s) must be WANT."""
        import select
        line = b""
        deadline = time.time() + 30
        while not line.endswith(b"\n") and time.time() < deadline:
            if select.select([screen.stdout], [], [], 1)[0]:
                chunk = os.read(screen.stdout.fileno(), 1)
                if not chunk:
                    break
                line += chunk
        if line.decode().strip() != want:
            failures.append("the bench said %r, not %r" % (line.decode().strip(), want))

    def save_and_compare(what, want=None):
        """Control+S; the saved bytes must become WANT (the original when
        none); returns what was saved."""
        want = original if want is None else want
        key("ctrl+s")
        deadline = time.time() + 30
        data = b""
        while time.time() < deadline:
            time.sleep(0.5)
            with open(saved, "rb") as f:
                data = f.read()
            if data == want:
                return data
        failures.append("the text saved %s differs from the one before the change" % what)
        return data

    def save():
        key("ctrl+s")
        time.sleep(1.5)
        xvfb.wait_still(display, interval=0.25)
        with open(saved, "rb") as f:
            return f.read()

    xvfb.find_view(tree, type="DocumentView")
    xvfb.find_view(tree, type="ColorPickerView")
    view = [v for v in xvfb.shown_views(tree) if v["type"] == "DocumentView"][-1]
    grid = [v for v in xvfb.shown_views(tree) if v["type"] == "ColorPickerView"][-1]
    segments = [v for v in xvfb.shown_views(tree) if v["type"] == "UISegmentedControl"][-1]
    slider = [v for v in xvfb.shown_views(tree) if v["type"] == "UISlider"][-1]
    right = int(grid["x"]) - 20
    shot = capture()
    lines = text_lines(shot, view, right)
    # "GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007", then after
    # an empty line "Copyright (C) 2007 ..." and "Everyone is ...".
    if len(lines) < 4:
        fail("the text's lines are not on screen: %r" % lines)
    words = [words_on(shot, lines[k], int(view["x"]) + 2, right) for k in range(4)]
    if [len(w) >= n for w, n in zip(words, (4, 5, 5, 4))] != [True] * 4:
        fail("the first lines' words are not on screen: %r" % words)

    def middle(k, word):
        return ((words[k][word][0] + words[k][word][1]) / 2, (lines[k][0] + lines[k][1]) / 2)

    def away():
        """A click on the empty third line takes the edit menu away (it
        may lie over the next word) and places the caret; far enough in
        time from the clicks before and after not to count with them."""
        time.sleep(1)
        click(right - 60, (lines[1][1] + lines[2][0]) / 2)
        time.sleep(1)

    # The pane stays while the text takes the clicks: a triple click
    # selects the first line, Control+B; a double click selects "Version",
    # Control+I, Control+U.
    click(*middle(0, 1), times=3)
    key("ctrl+b")
    away()
    click(*middle(1, 0), times=2)
    key("ctrl+i")
    key("ctrl+u")
    save_and_compare("after the formatting")
    # "Copyright" made red from the text grid (row 5 of its first column,
    # pure red at the first hue); the switch to the highlight grid reports
    # the text grid's colour.
    away()
    click(*middle(2, 0), times=2)
    cell_w, cell_h = grid["w"] / 8, grid["h"] / 10
    xvfb.wait_still(display, interval=0.25)
    click(grid["x"] + cell_w / 2, grid["y"] + 5.5 * cell_h)
    xvfb.wait_still(display, interval=0.25)
    click(segments["x"] + segments["w"] * 0.75, segments["y"] + segments["h"] / 2)
    said("colour FF0000FF")
    # "Everyone"'s background yellow: the hue slider dragged to about 45
    # (of 320) brings yellow into the grid's row 5; the dismissal reports.
    away()
    click(*middle(3, 0), times=2)
    xvfb.wait_still(display, interval=0.25)
    thumb = (slider["x"] + 11.5 + 2, slider["y"] + slider["h"] / 2)
    to = slider["x"] + 11.5 + 45 * (slider["w"] - 23) / 320
    drag = ["mousemove", str(int(thumb[0])), str(int(thumb[1])), "mousedown", "1"]
    for k in range(1, 5):
        drag += ["mousemove", str(int(thumb[0] + (to - thumb[0]) * k / 4)), str(int(thumb[1])), "sleep", "0.1"]
    xdo(*(drag + ["mouseup", "1"]))
    shot = capture()
    row5 = shot[int(grid["y"] + 5.5 * cell_h), :, :].astype(int)
    yellow = [c for c in range(8) if
              (lambda p: p[0] > 240 and p[1] > 240 and p[2] < 30)(row5[int(grid["x"] + (c + 0.5) * cell_w)])]
    if not yellow:
        fail("no yellow cell in the highlight grid's row 5 after the hue drag")
    click(grid["x"] + (yellow[0] + 0.5) * cell_w, grid["y"] + 5.5 * cell_h)
    xvfb.wait_still(display, interval=0.25)
    # A click outside the pane and the text (on the bar) dismisses it.
    click(view["x"] + 20, view["y"] / 2)
    said("highlight FFFF00FF")
    save_and_compare("after the colours")
    # A picture from the X clipboard, three lines down.
    # A single click away from the selection's handles (and late enough
    # not to count with the double click) puts the caret on line 1.
    time.sleep(1)
    click(middle(0, 0)[0], middle(0, 0)[1])
    for _ in range(3):
        key("Down")
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", PICTURE], env=window_env, check=True,
                   timeout=30)
    key("ctrl+v")
    with_picture = save()
    # A 3 x 2 table in the editor's own form (kelmo edit's copy of one).
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "application/x-kelmo-doc", "-i", TABLE],
                   env=window_env, check=True, timeout=30)
    key("ctrl+v")
    with_table = save()
    # The text writes each row as its cells, each cell's end a BEL.
    rows = with_table.count(b"\x07\x07\x07\r\n") + with_table.count(b"\x07\x07\x07\n")
    if rows != 2:
        failures.append("the saved text holds %d rows of three cells, not 2" % rows)
    # The table on screen: its first dotted grid line under the view's top.
    shot = capture()
    top = None
    for y in range(int(view["y"]), int(view["y"] + view["h"])):
        dark = shot[y, int(view["x"]):int(view["x"] + view["w"]), :].sum(axis=1) < 3 * 160
        if np.count_nonzero(dark[1:] != dark[:-1]) > 150:
            top = (int(view["x"]) + int(np.argmax(dark)), y)
            break
    if top is None:
        fail("the pasted table is not on screen")
    # A click into it selects it under its overlay; the column counter
    # raised once, a double click in cell (0, 0) and "Q1" typed there.
    xdo("mousemove", str(top[0] + 20), str(top[1] + 6), "click", "1")
    xvfb.find_view(tree, type="TableSelectionOverlayView", timeout=30)
    overlay = [v for v in xvfb.shown_views(tree) if v["type"] == "TableSelectionOverlayView"][-1]
    xvfb.wait_still(display, interval=0.25)
    xdo("mousemove", str(int(overlay["x"] + overlay["w"] - 10)), str(int(overlay["y"] + 10)), "click", "1")
    xvfb.find_view(tree, type="NumberUpDownView", timeout=30)
    counter = [v for v in xvfb.shown_views(tree) if v["type"] == "NumberUpDownView"][-1]
    xvfb.wait_still(display, interval=0.25)
    xdo("mousemove", str(int(counter["x"] + counter["w"] / 2)), str(int(counter["y"] + counter["h"] / 4)), "click", "1")
    xvfb.wait_still(display, interval=0.25)
    overlay = [v for v in xvfb.shown_views(tree) if v["type"] == "TableSelectionOverlayView"][-1]
    xdo("mousemove", str(int(overlay["x"] + 32)), str(int(overlay["y"] + 32)), "click", "--repeat", "2", "--delay",
        "80", "1")
    xvfb.wait_still(display, interval=0.25)
    xdo("type", "Q1")
    with_q1 = save()
    if b"Q1\x07\x07\x07\x07" not in with_q1:
        failures.append("the saved text has no row of four cells starting with Q1: %r" % with_q1[:400])
    key("ctrl+p")
    xvfb.find_view(tree, "Printer Options", timeout=60)
    tap("Print", "UILabel")
    out = new_output(before)
    if not out:
        fail("no cups-pdf output of the plain-text screen's print")
    key("ctrl+z")
    with_column = save()
    if with_column.count(b"\x07\x07\x07\x07") != 2 or b"Q1" in with_column:
        failures.append("undoing the typing does not give the table of four columns")
    key("ctrl+z")
    save_and_compare("after undoing the column", with_table)
    key("ctrl+z")
    save_and_compare("after undoing the table", with_picture)
    def coloured():
        """Whether "Copyright" shows red glyphs and "Everyone" a yellow
        background on screen."""
        shot = capture().astype(int)

        def box(k):
            return shot[lines[k][0]:lines[k][1], words[k][0][0]:words[k][0][1], :]

        red = box(2)
        yellow = box(3)
        return (np.count_nonzero((red[:, :, 0] > 150) & (red[:, :, 1] < 90) & (red[:, :, 2] < 90)) > 20,
                np.count_nonzero((yellow[:, :, 0] > 230) & (yellow[:, :, 1] > 230) & (yellow[:, :, 2] < 60)) > 100)

    # Each undo a step back, in order: the colours go after the picture,
    # the highlight first.
    for step, colours in (("picture", (True, True)), ("highlight", (True, False)), ("colour", (False, False)),
                          ("underline", None), ("italic", None), ("bold", None)):
        key("ctrl+z")
        save_and_compare("after undoing the " + step)
        if colours and coloured() != colours:
            failures.append("after undoing the %s the screen shows (red, yellow) %r, not %r" % (
                step, coloured(), colours))
    if screen.poll() is not None:
        fail("the screen ended")
finally:
    if screen:
        screen.kill()
        screen.wait()
    server.kill()

def check_first_page(path):
    """Exactly the first line bold, exactly "Version" italic and
    underlined, "Copyright" in red glyphs and "Everyone" on yellow, as
    poppler reads the first page's runs and draws it."""
    import re
    import html
    from PIL import Image
    xml = print_cups.run(["pdftohtml", "-xml", "-i", "-f", "1", "-l", "1", "-stdout", path]).stdout
    colours = dict(re.findall(r'<fontspec id="(\d+)"[^>]*color="(#[0-9a-f]{6})"', xml))
    runs = [(font, html.unescape(re.sub(r"<[^>]+>", "", body)).strip(), body)
            for font, body in re.findall(r'<text [^>]*font="(\d+)"[^>]*>(.*?)</text>', xml)]
    italic = [text for _, text, body in runs if "<i>" in body]
    bold = [text for _, text, body in runs if "<b>" in body]
    red = [text for font, text, _ in runs if colours.get(font) == "#ff0000"]
    if italic != ["Version"]:
        failures.append("the first page's italic runs are %r, not the double-clicked word" % italic)
    if bold != ["GNU GENERAL PUBLIC LICENSE"]:
        failures.append("the first page's bold runs are %r, not the first line" % bold)
    if red != ["Copyright"]:
        failures.append("the first page's red runs are %r, not the word made red" % red)
    boxes = {}
    for x0, y0, x1, y1, word in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
            print_cups.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"]).stdout):
        boxes.setdefault(html.unescape(word), [float(x0), float(y0), float(x1), float(y1)])
    missing = [w for w in ("Version", "3,", "Copyright", "(C)", "Everyone", "is") if w not in boxes]
    if missing:
        failures.append("the first page has no words %r" % missing)
        return
    # Two pixels a point.
    stem = os.path.join(WORK, "page")
    print_cups.run(["pdftoppm", "-r", "144", "-f", "1", "-l", "1", "-png", path, stem])
    page = np.asarray(Image.open(next(os.path.join(WORK, n) for n in sorted(os.listdir(WORK))
                                      if n.startswith("page") and n.endswith(".png"))).convert("RGB")).astype(int)

    def pixels(word, below=0.0):
        x0, y0, x1, y1 = (int(round(2 * v)) for v in boxes[word])
        return page[y0 - 1:y1 + int(2 * below) + 1, x0:x1, :]

    def underlined(word):
        area = pixels(word, 3)[-10:]
        return ((area.sum(axis=2) < 3 * 160).mean(axis=1) > 0.8).any()

    def reds(word):
        p = pixels(word)
        return np.count_nonzero((p[:, :, 0] > 150) & (p[:, :, 1] < 90) & (p[:, :, 2] < 90))

    def yellows(word):
        p = pixels(word)
        return np.count_nonzero((p[:, :, 0] > 230) & (p[:, :, 1] > 230) & (p[:, :, 2] < 60)) / max(1, p[:, :, 0].size)

    if not underlined("Version") or underlined("3,"):
        failures.append("the underline is not under exactly \"Version\" (Version %s, 3, %s)" % (
            underlined("Version"), underlined("3,")))
    if reds("Copyright") < 40 or reds("(C)") > 0:
        failures.append("red glyph pixels: %d on Copyright, %d on (C)" % (reds("Copyright"), reds("(C)")))
    if yellows("Everyone") < 0.4 or yellows("is") > 0:
        failures.append("yellow behind Everyone %.2f of its box, behind is %.2f" % (yellows("Everyone"), yellows("is")))


try:
    text = print_cups.run(["pdftotext", "-enc", "UTF-8", out, "-"]).stdout
    want = original.decode("utf-8").split()
    got = text.split()
    # "Q1" in its cell, where the table went in.
    if "Q1" in got:
        got.remove("Q1")
    else:
        failures.append("the PDF has no Q1")
    if got != want:
        same = 0
        while same < min(len(got), len(want)) and got[same] == want[same]:
            same += 1
        failures.append("the PDF's words differ from the text's at word %d of %d (%r for %r)" % (
            same, len(want), got[same:same + 3], want[same:same + 3]))
    images = print_cups.run(["pdfimages", "-list", out]).stdout.splitlines()[2:]
    sizes = [(int(line.split()[3]), int(line.split()[4])) for line in images if line.split()[2] == "image"]
    # The PDF surface pads a picture drawn at a fractional scale by a few
    # pixels of its edge; its own pixels are all there.
    if not any(60 <= w <= 63 and 40 <= h <= 43 for w, h in sizes):
        failures.append("the pasted 60 x 40 picture is not among the PDF's images %r" % sizes)
    # The picture and the table where they went in, on the first page.
    if not any(line.split()[0] == "1" for line in images if line.split()[2] == "image"):
        failures.append("the picture is not on the first page: %r" % images)
    if "Q1" not in print_cups.run(["pdftotext", "-f", "1", "-l", "1", out, "-"]).stdout.split():
        failures.append("the table's Q1 is not on the first page")
    check_first_page(out)
    fonts = print_cups.run(["pdffonts", out]).stdout
    names = [line.split()[0] for line in fonts.splitlines()[2:] if line.strip()]
    if not any("Bold" in n for n in names):
        failures.append("no bold face among the PDF's fonts %r" % names)
    if not any("Italic" in n or "Oblique" in n for n in names):
        failures.append("no italic face among the PDF's fonts %r" % names)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        sys.exit(1)
    print("the formatted text printed to cups-pdf: %d pages, fonts %r" % (print_cups.pdf_info(out)[0], names))
finally:
    if out and os.environ.get("KELMO_KEEP_PRINT"):
        shutil.copyfile(out, os.path.join(os.environ["KELMO_KEEP_PRINT"], "printed.pdf"))
    if out:
        os.remove(out)
    cups.terminate()
    try:
        cups.wait(10)
    except subprocess.TimeoutExpired:
        cups.kill()
