"""plaintext_format_print_xvfb.py OFFICE KELMO WORK: see plaintext_format_print_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import print_cups  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
NAME = "Licence-%d" % os.getpid()
SOURCE = "/usr/share/common-licenses/GPL-3"


def fail(message):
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
office = None
out = None
failures = []
try:
    office_env = dict(env, DISPLAY=display, KELMO_VIEW_TREE=tree)
    with open(os.path.join(WORK, "stderr.txt"), "wb") as log:
        office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=office_env,
                                  stdout=subprocess.DEVNULL, stderr=log)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=office_env, check=True,
                   capture_output=True, timeout=60)

    def xdo(*arguments):
        subprocess.run(["xdotool"] + list(arguments), env=office_env, check=True, timeout=60)

    def tap(text, kind=None):
        xvfb.wait_still(display, interval=0.25)
        x, y = xvfb.find_view(tree, text, kind)
        xdo("mousemove", str(x), str(y), "click", "1")

    def key(name):
        xvfb.wait_still(display, interval=0.25)
        xdo("key", name)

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

    tap("Local Files")
    tap(NAME, "UILabel")
    xvfb.wait_still(display, interval=0.5)
    views = [v for v in xvfb.shown_views(tree) if v["type"] == "DocumentView"]
    if not views:
        fail("no plain-text view shown")
    view = views[-1]
    # The first line: a triple click selects its paragraph.
    xdo("mousemove", str(int(view["x"] + 60)), str(int(view["y"] + 14)), "click", "--repeat", "3", "--delay", "80", "1")
    key("ctrl+b")
    key("ctrl+a")
    key("ctrl+i")
    key("ctrl+u")
    save_and_compare("after the formatting")
    # A picture from the X clipboard, three lines down.
    # A single click away from the selection's handles (and late enough
    # not to count with the triple click) puts the caret on line 1.
    time.sleep(1)
    xdo("mousemove", str(int(view["x"] + 150)), str(int(view["y"] + 14)), "click", "1")
    for _ in range(3):
        key("Down")
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", PICTURE], env=office_env, check=True,
                   timeout=30)
    key("ctrl+v")
    with_picture = save()
    # A 3 x 2 table in the editor's own form (kelmo edit's copy of one).
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "application/x-kelmo-doc", "-i", TABLE],
                   env=office_env, check=True, timeout=30)
    key("ctrl+v")
    with_table = save()
    # The text writes each row as its cells, each cell's end a BEL.
    rows = with_table.count(b"\x07\x07\x07\r\n") + with_table.count(b"\x07\x07\x07\n")
    if rows != 2:
        failures.append("the saved text holds %d rows of three cells, not 2" % rows)
    # The table on screen: its first dotted grid line under the view's top.
    import numpy as np
    shot = np.frombuffer(xvfb.wait_still(display, interval=0.25), np.uint8).reshape(1100, 1280, 3)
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
    for step in ("picture", "underline", "italic", "bold"):
        key("ctrl+z")
        save_and_compare("after undoing the " + step)
    if office.poll() is not None:
        fail("kelmo-office ended")
finally:
    if office:
        office.kill()
        office.wait()
    server.kill()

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
