"""sheet_links_xvfb.py KELMO WORK: see sheet_links_xvfb.sh. A workbook
openpyxl makes: a hidden sheet first, then "Start" with links in B2 (to
'Target'!C5), B3 (to D7 of its own sheet) and B4 (to a sheet that does not
exist), then "Target". In kelmo view's window on each idiom a click on the
link's cell selects it, a second click shows the grid's menu over it, and
its "Go to" follows the link: the selected cell and the formula bar's text
are the target's (and on the phone the title names its sheet); a link to
a sheet the workbook lacks takes its place on the shown sheet."""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

KELMO, WORK = sys.argv[1:3]
SCREEN = (1280, 1024)
HOLD = 1.2


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def make_book(path):
    import openpyxl
    from openpyxl.worksheet.hyperlink import Hyperlink
    book = openpyxl.Workbook()
    hidden = book.active
    hidden.title = "Hidden"
    hidden["A1"] = "hidden"
    hidden.sheet_state = "hidden"
    start = book.create_sheet("Start")
    start["A1"] = "start"
    target = book.create_sheet("Target")
    target["C5"] = "arrived"
    for ref, text, location in (("B2", "to Target", "'Target'!C5"), ("B3", "to D7", "D7"),
                                ("B4", "to nowhere", "'Missing'!A1")):
        start[ref] = text
        start[ref].hyperlink = Hyperlink(ref=ref, location=location)
    book.active = 1
    book.save(path)


def follow(window, idiom, ref):
    geometry = xvfb.grid_geometry(xvfb_capture(window))
    if not geometry:
        fail("%s: no grid in the window" % idiom)
    col, row = ord(ref[0]) - 65, int(ref[1:]) - 1
    point = xvfb.cell_centre(geometry, col, row)
    window.click(point)
    if window.selection() != ref:
        fail("%s: a click on %s selected %s" % (idiom, ref, window.selection()))
    # A hold on the cell shows the grid's menu over it, as a press held on
    # the device does.
    deadline = time.time() + 20
    item = None
    while item is None and time.time() < deadline:
        window.xdo("mousemove", "--window", window.window, int(point[0]), int(point[1]), "mousedown", "1")
        time.sleep(HOLD)
        window.xdo("mouseup", "1")
        for _ in range(10):
            parts = [v for v in window.views() if v["type"] == "UIMenuCalloutViewPart" and v["text"] == "Go to"]
            if parts:
                item = parts[-1]
                break
            time.sleep(0.2)
    subprocess.run(["import", "-window", "root", os.path.join(WORK, "%s-menu-%s.png" % (idiom, ref))],
                   env=dict(os.environ, DISPLAY=window.display), timeout=60, capture_output=True)
    if item is None:
        fail("%s: a press held on %s showed no menu with \"Go to\"" % (idiom, ref))
    window.click((item["x"] + item["w"] / 2, item["y"] + item["h"] / 2))
    time.sleep(0.5)
    xvfb.wait_still(window.display)


def xvfb_capture(window):
    from PIL import Image
    return Image.frombytes("RGB", SCREEN, xvfb.root_rgb(window.display))


def field(window):
    """The formula bar's text: the selected cell's content."""
    values = [v.get("text", "") for v in window.views() if v["type"] == "UITextField"]
    return values[-1] if values else ""


def title(window):
    """The sheet named in the phone's title (none on the pad)."""
    labels = [v.get("text") for v in window.views() if v["type"] == "UILabel" and v["tag"] == 2]
    return labels[-1] if labels else None


def one_round(display, idiom):
    book = os.path.join(WORK, idiom + "-links.xlsx")
    make_book(book)
    window = xvfb.SheetWindow(KELMO, book, display, WORK, idiom)
    try:
        if idiom == "phone" and title(window) != "Start":
            fail("%s: the window opens on %r, not Start" % (idiom, title(window)))
        # A sheet the workbook lacks: its place is taken on the shown sheet.
        follow(window, idiom, "B4")
        if window.selection() != "A1" or field(window) != "start":
            fail("%s: the link to 'Missing'!A1 selected %s reading %r, not Start's A1" % (
                idiom, window.selection(), field(window)))
        follow(window, idiom, "B3")
        if window.selection() != "D7":
            fail("%s: the link to D7 selected %s" % (idiom, window.selection()))
        window.key("ctrl+Home")
        follow(window, idiom, "B2")
        xvfb.wait_until(lambda: window.selection() == "C5", timeout=20)
        if window.selection() != "C5" or field(window) != "arrived":
            fail("%s: the link to 'Target'!C5 selected %s reading %r, not Target's 'arrived'"
                 % (idiom, window.selection(), field(window)))
        if idiom == "phone" and title(window) != "Target":
            fail("%s: the title names %r after the link, not Target" % (idiom, title(window)))
        subprocess.run(["import", "-window", "root", os.path.join(WORK, idiom + "-followed.png")],
                       env=dict(os.environ, DISPLAY=display), timeout=60, capture_output=True)
    finally:
        window.end()
    print("%s: Go to on a link cell's menu followed it within its sheet and past a hidden sheet to another; "
          "a missing sheet's place taken on the shown one" % idiom)


def main():
    server, display = xvfb.start_xvfb("%dx%dx24" % SCREEN)
    try:
        for idiom in ("pad", "phone"):
            one_round(display, idiom)
    finally:
        server.terminate()
        server.wait(timeout=20)
    return 0


if __name__ == "__main__":
    sys.exit(main())
