"""shape_panel_xvfb.py KELMO WORK CORPUS: see shape_panel_xvfb.sh."""
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import xvfb  # noqa: E402

import numpy as np  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
WIDTH, HEIGHT = 900, 1000
# The pad's 320 x 480 pane in the window (the popover pointed at the
# window's top right corner, as the control bench shows it).
PANE = (570, 57)
# "sun": the last example of page 4, row 4 and column 3 of the 3 x 4 grid.
SUN = (260, 340)
SWIPE_Y = 430
NS = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def presets(path):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("ppt/slides/slide1.xml"))
    return root.xpath("./p:cSld/p:spTree/p:sp/p:spPr/a:prstGeom/@prst", namespaces=NS)


source = os.path.join(CORPUS, "poi/slideshow/SampleShow.pptx")
before = presets(source)
panel = ["--panel", "shapes"]
render = os.path.join(WORK, "headless.png")
headless_out = os.path.join(WORK, "headless.pptx")
steps = "wait 1\n" + "drag-pane 300 %d 20 %d\nwait 1\n" % (SWIPE_Y, SWIPE_Y) * 3
steps += "tap-pane %d %d\nwait 1\nrender %s\nkey Control+s\n" % (SUN[0], SUN[1], render)
run = subprocess.run([KELMO, "view", source, "-o", headless_out] + panel, input=steps, capture_output=True, text=True,
                     timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0 or not os.path.exists(headless_out) or presets(headless_out) != before + ["sun"]:
    fail("headless: ended %d, presets %s (%s)" % (run.returncode, presets(headless_out) if os.path.exists(
        headless_out) else None, run.stderr[-300:]))

server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
out = os.path.join(WORK, "window.pptx")
shot = os.path.join(WORK, "window.png")
try:
    view = subprocess.Popen([KELMO, "view", source, "-o", out] + panel, env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            fail("no window appeared")
        else:
            window = found[0]
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
            # The editor loads the deck, then the bench shows its pane.
            xvfb.wait_still(display)
            time.sleep(1.0)

            def at(px, py):
                return [str(PANE[0] + px), str(PANE[1] + py)]

            for _ in range(3):
                # A swipe right to left under the grid's last row.
                subprocess.run(["xdotool", "mousemove", "--window", window] + at(300, SWIPE_Y) + ["mousedown", "1"],
                               env=env, check=True)
                for step in range(1, 11):
                    subprocess.run(["xdotool", "mousemove", "--window", window] + at(300 - 28 * step, SWIPE_Y),
                                   env=env, check=True)
                    time.sleep(0.03)
                subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
                time.sleep(1.2)
            subprocess.run(["xdotool", "mousemove", "--window", window] + at(*SUN) + ["click", "1"], env=env,
                           check=True)
            subprocess.run(["xdotool", "mousemove", "--window", window, "10", "990"], env=env, check=True)
            xvfb.wait_still(display)
            time.sleep(1.0)
            subprocess.run(["import", "-window", "root", "-crop", f"{WIDTH}x{HEIGHT}+0+0", "+repage", shot],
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
finally:
    server.terminate()
    server.wait(timeout=20)

if not os.path.exists(out):
    fail("the window saved nothing")
else:
    if presets(out) != before + ["sun"]:
        fail("the window saved presets %s, want the source's and one sun" % presets(out))
    if libreoffice.available(uno=False)[0]:
        odp = libreoffice.convert([out], "odp", os.path.join(WORK, "odp"))[os.path.abspath(out)]
        with zipfile.ZipFile(odp) as package:
            content = etree.fromstring(package.read("content.xml"))
        kinds = [g.get("{%s}type" % DRAW) for g in content.iter("{%s}enhanced-geometry" % DRAW)]
        if "ooxml-sun" not in kinds:
            fail("LibreOffice's ODP holds no sun: %s" % kinds)
if os.path.exists(shot) and os.path.exists(render):
    a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
    b = np.asarray(Image.open(render).convert("RGB"), dtype=np.int16)
    if a.shape != b.shape:
        fail("the capture is %s, the render %s" % (a.shape, b.shape))
    else:
        pa = a[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
        pb = b[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
        worst = int(np.abs(pa - pb).max())
        if worst > 1:
            fail("the chooser in the window differs from the headless render by up to %d in %d pixels (%s, %s)"
                 % (worst, int((np.abs(pa - pb).max(axis=2) > 1).sum()), shot, render))
if failures:
    sys.exit(1)
print("shape panel in a window: page 4 reached by swipes, sun inserted and saved, as LibreOffice reads it; the "
      "chooser as the headless render")
