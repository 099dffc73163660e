"""style_panel_xvfb.py KELMO WORK SOURCE: see style_panel_xvfb.sh."""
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

KELMO, WORK, SOURCE = sys.argv[1:4]
PANEL = ["--panel", "shape-style", "--object", "1"]
V = "urn:schemas-microsoft-com:vml"
WORD = "urn:schemas-microsoft-com:office:word"
# Pane points: the maroon example, the Arrange segment, the back button,
# the Wrap row and the "Above and below" row of the pushed wrap page.
TAPS = ((85, 245), (235, 22), (20, 104), (150, 175), (150, 172))


def look_of(path):
    """(the rectangle's fill colour, the VML shapes back to front, its wrap
    type)."""
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    stacked, fill, wrap = [], None, None
    for shape in root.iter("{%s}shape" % V, "{%s}rect" % V, "{%s}line" % V):
        style = dict(p.split(":", 1) for p in (shape.get("style") or "").split(";") if ":" in p)
        z = style.get("z-index", "auto")
        # Our writer spells the line as a shape too: the filled one is the
        # rectangle.
        kind = "rectangle" if shape.get("fillcolor") else "line"
        stacked.append((int(z) if z.lstrip("-").isdigit() else 0, kind))
        if kind == "rectangle":
            fill = shape.get("fillcolor")
            found = shape.find("{%s}wrap" % WORD)
            wrap = found.get("type") if found is not None else None
    return fill, [i for _, i in sorted(stacked)], wrap


failures = []
render = os.path.join(WORK, "headless.png")
headless_out = os.path.join(WORK, "headless.docx")
steps = "wait 1\n" + "".join("tap-pane %d %d\nwait 1\n" % p for p in TAPS) + "render %s\nkey Control+s\n" % render
run = subprocess.run([KELMO, "view", SOURCE, "-o", headless_out] + PANEL, input=steps, capture_output=True, text=True,
                     timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
want = look_of(headless_out) if os.path.exists(headless_out) else (None, [], None)
# The rectangle was the front shape; the back button puts it behind the
# line.
if run.returncode != 0 or want != ("#800000", ["rectangle", "line"], "topAndBottom"):
    failures.append("headless: ended %d, saved %s (%s)" % (run.returncode, want, run.stderr[-300:]))

server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
out = os.path.join(WORK, "window.docx")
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
            for point in TAPS:
                subprocess.run(["xdotool", "mousemove", "--window", window, str(fill_window.PANE[0] + point[0]),
                                str(fill_window.PANE[1] + point[1]), "click", "1"], env=env, check=True)
                xvfb.wait_still(display)
                time.sleep(0.8)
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
    got = look_of(out)
    if got != want:
        failures.append("the window saved %s, headless %s" % (got, want))
    wrong = fill_window.pane_difference(shot, render)
    if wrong:
        failures.append(wrong)
for failure in failures:
    print("FAIL: " + failure)
if failures:
    sys.exit(1)
print("style panel in a window: fill %s, order %s, wrap %s, the pane as the headless render" % want)
