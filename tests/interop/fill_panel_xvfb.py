"""fill_panel_xvfb.py KELMO WORK: see fill_panel_xvfb.sh."""
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import fill_fixture as fx  # noqa: E402
import xvfb  # noqa: E402

import numpy as np  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK = sys.argv[1:3]
WIDTH, HEIGHT = 900, 1000
# The pad's 320 x 480 pane: the popover's content sits at this window point
# (pointed at the window's top right corner, as ControlBench shows it).
PANE = (570, 57)
# Swatch 9 (the red bar of page 2), its third shade.
SWATCH, SHADE = 9, 2
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def saved_fill(path):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    shape = root.find(".//{http://schemas.microsoft.com/office/word/2010/wordprocessingShape}wsp")
    return shape.xpath("./*[local-name()='spPr']/a:solidFill/a:srgbClr/@val", namespaces={"a": A[1:-1]})


source = os.path.join(WORK, "shapes.docx")
fx.write_docx(source)
page, x, y = fx.pane_point(SWATCH, SHADE)
want = "%06X" % (fx.shade(SWATCH, SHADE) >> 8)

# Headless: the same steps through the UI test harness.
render = os.path.join(WORK, "headless.png")
headless_out = os.path.join(WORK, "headless.docx")
steps = "drag-pane 280 200 40 200\n" * page + "tap-pane %d %d\nwait 1\nrender %s\nkey Control+s\n" % (x, y, render)
run = subprocess.run([KELMO, "view", source, "-o", headless_out, "--panel", "fill", "--object", "0"], input=steps,
                     capture_output=True, text=True, timeout=300,
                     env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0 or saved_fill(headless_out) != [want]:
    fail("headless: ended %d, saved %s, want %s (%s)" % (run.returncode, saved_fill(headless_out), want,
                                                         run.stderr[-300:]))

server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
out = os.path.join(WORK, "window.docx")
view = subprocess.Popen([KELMO, "view", source, "-o", out, "--panel", "fill", "--object", "0"], env=env,
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
shot = os.path.join(WORK, "window.png")
try:
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           capture_output=True, text=True, timeout=60).stdout.split()
    if not found:
        fail("no window appeared")
    else:
        window = found[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
        time.sleep(1.0)

        def at(px, py):
            return [str(PANE[0] + px), str(PANE[1] + py)]

        for _ in range(page):
            # A swipe right to left over the strip, in steps as a hand moves.
            subprocess.run(["xdotool", "mousemove", "--window", window] + at(280, 200) + ["mousedown", "1"],
                           env=env, check=True)
            for step in range(1, 11):
                subprocess.run(["xdotool", "mousemove", "--window", window] + at(280 - 24 * step, 200), env=env,
                               check=True)
                time.sleep(0.03)
            subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
            time.sleep(1.2)
        subprocess.run(["xdotool", "mousemove", "--window", window] + at(x, y) + ["click", "1"], env=env,
                       check=True)
        # Away from the pane, so no pointer shows in the capture's pane.
        subprocess.run(["xdotool", "mousemove", "--window", window, "10", "990"], env=env, check=True)
        xvfb.wait_still(display)
        time.sleep(1.0)
        subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot], env=env,
                       capture_output=True, timeout=60, check=True)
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

if not os.path.exists(out):
    fail("the window saved nothing")
elif saved_fill(out) != [want]:
    fail("the window saved %s, want %s" % (saved_fill(out), want))
if os.path.exists(shot) and os.path.exists(render):
    a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    b = np.asarray(Image.open(render).convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        fail("the capture is %s, the render %s" % (a.shape, b.shape))
    else:
        # The chooser's pane: the window around it may show the caret blink.
        pa = a[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
        pb = b[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
        worst = int(np.abs(pa - pb).max())
        if worst > 1:
            fail("the chooser in the window differs from the headless render by up to %d in %d pixels (%s, %s)"
                 % (worst, int((np.abs(pa - pb).max(axis=2) > 1).sum()), shot, render))
if failures:
    sys.exit(1)
print("fill panel: the window's pick saved %s, its chooser as the headless render" % want)
