"""menu_bars_xvfb.py KELMO WORK: see menu_bars_xvfb.sh."""
import os
import re
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import menu_bench as mb  # noqa: E402
import xvfb  # noqa: E402

import docx  # noqa: E402
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK = sys.argv[1:3]
SOURCE = os.path.join(os.environ["KELMO_SHARED_DIR"], "corpus", "generated", "gen-docx-pydocx-sections.docx")
TARGET, WORD = "Right aligned.", "Right"
WIDTH, HEIGHT = 900, 1000
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def xdo(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True, capture_output=True, timeout=60)


def capture(env, path):
    subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", path], env=env,
                   capture_output=True, timeout=60, check=True)
    return np.asarray(Image.open(path).convert("RGB"), dtype=np.int16)


def in_window(server_display, args, actions):
    """Runs kelmo view ARGS in a window and ACTIONS(env, window); the lines
    it said."""
    env = dict(os.environ, DISPLAY=server_display, ASAN_OPTIONS="detect_leaks=0")
    view = subprocess.Popen([KELMO, "view"] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            fail("no window appeared for %s" % args)
        else:
            subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=env, capture_output=True, timeout=30)
            # A loaded machine draws the first frames late.
            xvfb.wait_still(server_display, timeout=120)
            actions(env, found[0])
    finally:
        view.terminate()
        try:
            said, _ = view.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()
            said, _ = view.communicate()
    return said.splitlines()


def click(env, window, point, hold=0.05):
    xdo(env, "mousemove", "--window", window, point[0], point[1])
    xdo(env, "mousedown", "1")
    time.sleep(hold)
    xdo(env, "mouseup", "1")
    xvfb.wait_still(env["DISPLAY"], timeout=120)


def swipe(env, window, start, dx):
    xdo(env, "mousemove", "--window", window, start[0], start[1])
    xdo(env, "mousedown", "1")
    for step in range(1, 11):
        xdo(env, "mousemove", "--window", window, start[0] + dx * step // 10, start[1])
        time.sleep(0.03)
    xdo(env, "mouseup", "1")
    time.sleep(0.3)
    xvfb.wait_still(env["DISPLAY"], timeout=120)


def dark_share(image, box):
    x, y, w, h = box
    part = image[max(0, y):y + h, max(0, x):x + w]
    return float((part.max(axis=2) < 40).mean()) if part.size else 0.0


# ---- The command bar: Italic, a swipe to page 2 and back, a page break ----
paragraphs = [p.text for p in docx.Document(SOURCE).paragraphs]
hit = paragraphs.index(TARGET)
offset = sum(len(t) + 1 for t in paragraphs[:hit])
places = mb.Places(mb.run(KELMO, SOURCE, None, "toolbar", []))
bar = places.bar
style, align, insert = (places.points["item " + name] for name in ("Style", "Align", "Insert"))


def row(item, index, rows):
    return (item[0], bar[1] - 10 - (40 * rows + 10) + 5 + 40 * index + 20)


server, display = xvfb.start_xvfb("1280x1024x24")
out = os.path.join(WORK, "toolbar.docx")
seen = {}


def toolbar(env, window):
    # The caret to "Right" and the word selected.
    xdo(env, "key", "--delay", "2", *(["Right"] * offset + ["shift+Right"] * len(WORD)))
    time.sleep(0.3)
    click(env, window, style)
    click(env, window, row(style, 1, 3))
    time.sleep(0.5)
    # A pop-up open, then the bar swiped to its second page: it closes.
    click(env, window, align)
    seen["open"] = dark_share(capture(env, os.path.join(WORK, "open.png")), (0, bar[1] - 180, 200, 170))
    swipe(env, window, (bar[0] + bar[2] - 100, bar[1] + 22), -400)
    shot = capture(env, os.path.join(WORK, "page2.png"))
    seen["swiped"] = dark_share(shot, (0, bar[1] - 180, 200, 170))
    # The page control's two dots at the bar's foot: the second the lit one.
    foot = shot[bar[1] + bar[3] - 6:bar[1] + bar[3], :, :].max(axis=2)
    lit = [int(x) for x in np.nonzero(foot.max(axis=0) > 200)[0]]
    seen["dots"] = lit
    swipe(env, window, (bar[0] + 100, bar[1] + 22), 400)
    # The caret after the word, then Insert, Page break, and the save.
    xdo(env, "key", "Right")
    click(env, window, insert)
    click(env, window, row(insert, 0, 1))
    time.sleep(0.5)
    xdo(env, "key", "ctrl+s")
    deadline = time.time() + 60
    while not os.path.exists(out) and time.time() < deadline:
        time.sleep(0.2)
    time.sleep(0.5)


# ---- The find bar: "naïve" typed through the keyboard map ----
fixture = os.path.join(WORK, "naive.docx")
made = docx.Document()
for text in ["A naïve reading.", "Naïve, and naïve again; naive without the diaeresis.", "Nothing here.",
             "The last naïve."]:
    made.add_paragraph(text)
made.save(fixture)
typed = {}


def search(env, window):
    xdo(env, "type", "--delay", "60", "naïve")
    # The search runs 0.7 s after the last key, then shows its matches.
    xvfb.wait_still(env["DISPLAY"], timeout=120)
    time.sleep(1.0)
    xvfb.wait_still(env["DISPLAY"], timeout=120)
    typed["done"] = True


# ---- The loupe: a held button over the text ----
PRESS, MOVED = (400, 205), (420, 207)
# The round loupe stands above the finger: a box over its disc (the
# page's own caret below it blinks on its own clock).
DISC = (MOVED[0] - 60, MOVED[1] - 140, 120, 115)
headless_loupe = os.path.join(WORK, "loupe-headless.png")
mb.run(KELMO, SOURCE, None, "toolbar", ["press %d %d" % PRESS, "wait 0.6", "move %d %d" % MOVED, "wait 0.5",
                                        "render " + headless_loupe, "release"])
held = {}


def loupe(env, window):
    xdo(env, "mousemove", "--window", window, *PRESS)
    xdo(env, "mousedown", "1")
    time.sleep(0.6)
    xdo(env, "mousemove", "--window", window, *MOVED)
    time.sleep(0.3)
    xvfb.wait_still(env["DISPLAY"], timeout=120)
    held["shot"] = capture(env, os.path.join(WORK, "loupe-window.png"))
    xdo(env, "mouseup", "1")


try:
    said_toolbar = in_window(display, [SOURCE, "-o", out, "--panel", "toolbar"], toolbar)
    said_search = in_window(display, [fixture, "--panel", "search"], search)
    in_window(display, [SOURCE, "--panel", "toolbar"], loupe)
finally:
    server.terminate()
    server.wait(timeout=20)

if seen.get("open", 0) < 0.3:
    fail("the Align pop-up did not show before the swipe (dark share %.2f)" % seen.get("open", 0))
if seen.get("swiped", 1) > 0.1:
    fail("the pop-up stayed after the swipe (dark share %.2f)" % seen.get("swiped", 1))
dots = seen.get("dots", [])
if not dots or min(dots) < WIDTH // 2:
    fail("the page control does not show the second page lit: lit columns %s" % dots[:10])
if not os.path.exists(out):
    fail("the window saved nothing")
else:
    saved = docx.Document(out)
    italic = [r.text for p in saved.paragraphs for r in p.runs if r.italic]
    if WORD not in italic:
        fail("python-docx reads no italic run \"%s\": %s" % (WORD, italic))
    with zipfile.ZipFile(out) as package:
        body = package.read("word/document.xml").decode("utf-8")
    if not re.search(r'<w:br [^>]*w:type="page"', body):
        fail("no w:br w:type=\"page\" in the saved body")
    pdfs = libreoffice.convert([SOURCE, out], "pdf", os.path.join(WORK, "pdf"))
    pages = []
    for path in (SOURCE, out):
        info = subprocess.run(["pdfinfo", pdfs[os.path.abspath(path)]], capture_output=True, text=True).stdout
        pages.append(int(re.search(r"Pages:\s+(\d+)", info).group(1)))
    if pages[1] != pages[0] + 1:
        fail("LibreOffice draws %d pages of the source and %d of the saved file" % tuple(pages))

want = sum(len(re.findall("naïve", t.replace("N", "n"))) for t in [p.text for p in docx.Document(fixture).paragraphs])
found = [line for line in said_search if line.startswith("found ")]
if found != ["found %d" % want]:
    fail("typing \"naïve\" in the window: %s, re finds %d" % (found, want))
if "shot" not in held or not os.path.exists(headless_loupe):
    fail("no loupe capture or headless render")
else:
    x, y, w, h = DISC
    a = held["shot"][y:y + h, x:x + w]
    b = np.asarray(Image.open(headless_loupe).convert("RGB"), dtype=np.int16)[y:y + h, x:x + w]
    # The disc shows in both (its grey ring), and the two are one picture.
    ring = int((np.abs(b - 128).max(axis=2) < 40).sum())
    worst = np.abs(a - b).max(axis=2)
    if ring < 100:
        fail("the headless render shows no loupe ring around %s (%d grey pixels)" % (MOVED, ring))
    elif int((worst > 24).sum()) > 20:
        fail("the window's loupe differs from the headless render in %d pixels (up to %d)" % (
            int((worst > 24).sum()), int(worst.max())))
if failures:
    sys.exit(1)
print("menu bars in the window: italic and a page break saved (pages %s), \"naïve\" found %d times" % (pages, want))
