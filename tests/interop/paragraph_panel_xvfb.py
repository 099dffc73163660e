"""paragraph_panel_xvfb.py KELMO WORK SOURCE: see paragraph_panel_xvfb.sh."""
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fill_window  # noqa: E402
import xvfb  # noqa: E402

import docx  # noqa: E402
from docx.oxml.ns import qn  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
# Pane points (the pad's 320 x 480 popover), as the bench lays them out.
ITALIC = (160, 74)
FONT_ROW = (100, 294)
CALADEA = (100, 216)
LAYOUT = (260, 22)
SPACING_UP = (235, 150)
TWO_COLUMNS = (122, 418)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def check(path, where):
    """The first paragraph italic in Caladea at 1.2 lines, its section in
    two columns; the rest of the text unchanged."""
    if not os.path.exists(path):
        fail("%s: nothing saved" % where)
        return
    document = docx.Document(path)
    first = document.paragraphs[0]
    runs = [r for r in first.runs if r.text]
    looks = [(r.italic, r.font.name) for r in runs]
    if not runs or any(look != (True, "Caladea") for look in looks):
        fail("%s: the first paragraph's runs read %r" % (where, looks))
    if first.paragraph_format.line_spacing != 1.2:
        fail("%s: line spacing %r, wanted 1.2" % (where, first.paragraph_format.line_spacing))
    cols = None
    for child in document.element.body.iterchildren():
        sect = child.pPr.find(qn("w:sectPr")) if child.tag == qn("w:p") and child.pPr is not None else (
            child if child.tag == qn("w:sectPr") else None)
        if sect is not None:
            found = sect.find(qn("w:cols"))
            cols = found.get(qn("w:num")) if found is not None else None
            break
    if cols != "2":
        fail("%s: the first section has %r columns, wanted 2" % (where, cols))
    source = docx.Document(CORPUS)
    if [p.text for p in source.paragraphs] != [p.text for p in document.paragraphs]:
        fail("%s: the text changed" % where)


source = os.path.join(WORK, "sections.docx")
shutil.copyfile(CORPUS, source)
taps = [ITALIC, FONT_ROW, CALADEA, LAYOUT, SPACING_UP, TWO_COLUMNS]

# Headless: the same steps through the UI test harness (Shift+End selects
# the heading from the caret at its start).
render = os.path.join(WORK, "headless.png")
headless_out = os.path.join(WORK, "headless.docx")
steps = "key Shift+End\n" + "".join("tap-pane %d %d\nwait 1\n" % tap for tap in taps)
steps += "render %s\nkey Control+s\n" % render
run = subprocess.run([KELMO, "view", source, "-o", headless_out, "--panel", "paragraph"], input=steps,
                     capture_output=True, text=True, timeout=300,
                     env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0:
    fail("headless: ended %d (%s)" % (run.returncode, run.stderr[-300:]))
check(headless_out, "headless")

server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
out = os.path.join(WORK, "window.docx")
shot = os.path.join(WORK, "window.png")
view = subprocess.Popen([KELMO, "view", source, "-o", out, "--panel", "paragraph"], env=env,
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           capture_output=True, text=True, timeout=60).stdout.split()
    if not found:
        fail("no window appeared")
    else:
        window = found[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        xvfb.wait_still(display)
        time.sleep(1.0)
        # A click on the page would close the popover: the heading is
        # selected from the caret at its start with Shift+End.
        subprocess.run(["xdotool", "key", "shift+End"], env=env, check=True)
        time.sleep(1.0)
        for x, y in taps:
            subprocess.run(["xdotool", "mousemove", "--window", window, str(fill_window.PANE[0] + x),
                            str(fill_window.PANE[1] + y), "click", "1"], env=env, check=True)
            time.sleep(1.0)
        subprocess.run(["xdotool", "mousemove", "--window", window, "10", "990"], env=env, check=True)
        xvfb.wait_still(display)
        time.sleep(1.0)
        subprocess.run(["import", "-window", "root", "-crop",
                        "%dx%d+0+0" % (fill_window.WIDTH, fill_window.HEIGHT), "+repage", shot],
                       env=env, capture_output=True, timeout=60, check=True)
        subprocess.run(["xdotool", "key", "ctrl+s"], env=env, check=True)
        deadline = time.time() + 60
        while not os.path.exists(out) and time.time() < deadline:
            time.sleep(0.2)
        time.sleep(0.5)
finally:
    view.terminate()
    try:
        view.wait(timeout=20)
    except subprocess.TimeoutExpired:
        view.kill()
    server.terminate()
    server.wait(timeout=20)

check(out, "window")
if os.path.exists(shot) and os.path.exists(render):
    wrong = fill_window.pane_difference(shot, render)
    if wrong:
        fail(wrong)
if failures:
    sys.exit(1)
print("paragraph panel: the window's italic, font, spacing and columns saved; its pane as the headless render")
