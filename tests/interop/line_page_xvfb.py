"""line_page_xvfb.py KELMO WORK CORPUS: see line_page_xvfb.sh."""
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import fill_window  # noqa: E402
import xvfb  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
SOURCE = os.path.join(CORPUS, "poi/slideshow/shapes.pptx")
PANEL = ["--panel", "border", "--object", "6"]
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
# Pane points: the "Arrowheads" row, the right cell of the diamond row on
# the pushed page, its back button, and the width slider's drag.
ARROWHEADS, DIAMOND, BACK = (150, 243), (220, 186), (37, 22)
DRAG = ((100, 199), (160, 199))


def line_of(path):
    """The object's a:ln: (w, tailEnd type)."""
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("ppt/slides/slide1.xml"))
    tree = root.find(".//{%s}spTree" % P)
    shapes = [c for c in tree if c.tag.split("}")[1] in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp")]
    ln = shapes[6].find("{%s}spPr/{%s}ln" % (P, A))
    if ln is None:
        return None, None
    tail = ln.find("{%s}tailEnd" % A)
    return ln.get("w"), None if tail is None else tail.get("type")


failures = []
render = os.path.join(WORK, "headless.png")
headless_out = os.path.join(WORK, "headless.pptx")
steps = ("wait 1\ntap-pane %d %d\nwait 1\ntap-pane %d %d\nwait 0.5\ntap-pane %d %d\nwait 1\n"
         "drag-pane %d %d %d %d\nwait 1\nrender %s\nkey Control+s\n") % (
    ARROWHEADS + DIAMOND + BACK + DRAG[0] + DRAG[1] + (render,))
run = subprocess.run([KELMO, "view", SOURCE, "-o", headless_out] + PANEL, input=steps, capture_output=True, text=True,
                     timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
want = line_of(headless_out) if os.path.exists(headless_out) else (None, None)
if run.returncode != 0 or want[1] != "diamond" or not want[0] or int(want[0]) <= 12700:
    failures.append("headless: ended %d, saved %s (%s)" % (run.returncode, want, run.stderr[-300:]))

server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
out = os.path.join(WORK, "window.pptx")
shot = os.path.join(WORK, "window.png")
try:
    view = subprocess.Popen([KELMO, "view", SOURCE, "-o", out] + PANEL, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            failures.append("no window appeared")
        else:
            window = found[0]
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
            xvfb.wait_still(display)
            time.sleep(1.0)

            def at(point):
                return [str(fill_window.PANE[0] + point[0]), str(fill_window.PANE[1] + point[1])]

            for point in (ARROWHEADS, DIAMOND, BACK):
                subprocess.run(["xdotool", "mousemove", "--window", window] + at(point) + ["click", "1"], env=env,
                               check=True)
                xvfb.wait_still(display)
                time.sleep(0.8)
            (x1, y1), (x2, y2) = DRAG
            subprocess.run(["xdotool", "mousemove", "--window", window] + at((x1, y1)) + ["mousedown", "1"], env=env,
                           check=True)
            for step in range(1, 11):
                subprocess.run(["xdotool", "mousemove", "--window", window]
                               + at((x1 + (x2 - x1) * step // 10, y1)), env=env, check=True)
                time.sleep(0.03)
            subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
            subprocess.run(["xdotool", "mousemove", "--window", window, "10", "990"], env=env, check=True)
            xvfb.wait_still(display)
            time.sleep(1.0)
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % (fill_window.WIDTH, fill_window.HEIGHT),
                            "+repage", shot], env=env, capture_output=True, timeout=60, check=True)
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
finally:
    server.terminate()
    server.wait(timeout=20)
if not os.path.exists(out):
    failures.append("the window saved nothing")
else:
    got = line_of(out)
    if got != want:
        failures.append("the window saved w=%s tail=%s, headless w=%s tail=%s" % (got + want))
    wrong = fill_window.pane_difference(shot, render)
    if wrong:
        failures.append(wrong)
for failure in failures:
    print("FAIL: " + failure)
if failures:
    sys.exit(1)
print("line page in a window: a diamond at the line's end and width %s EMU, the pane as the headless render" % want[0])
