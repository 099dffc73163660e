"""fill_panel_deck_workbook_xvfb.py KELMO WORK CORPUS: see
fill_panel_deck_workbook_xvfb.sh."""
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
import openpyxl  # noqa: E402
from lxml import etree  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
WIDTH, HEIGHT = 900, 1000
# The pad's 320 x 480 pane in the window (the popover pointed at the
# window's top right corner, as the control bench shows it).
PANE = (570, 57)
# Swatch 9 (the red bar of page 2), its third shade.
SWATCH, SHADE = 9, 2
NS = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def deck_fill(path):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("ppt/slides/slide1.xml"))
    shapes = root.findall("./p:cSld/p:spTree/p:sp", NS)
    return shapes[2].xpath("p:spPr/a:solidFill/a:srgbClr/@val", namespaces=NS) if len(shapes) > 2 else None


def cell_fill(path):
    # The selection a workbook opens with: A1.
    cell = openpyxl.load_workbook(path).worksheets[0]["A1"]
    return [cell.fill.fgColor.rgb[2:]] if cell.fill.patternType == "solid" else []


CASES = [("deck", os.path.join(CORPUS, "poi/slideshow/prProps.pptx"), ".pptx", ["--panel", "fill", "--object", "2"],
          deck_fill),
         ("workbook", os.path.join(CORPUS, "poi/openxml4j/sample.xlsx"), ".xlsx", ["--panel", "fill-color"], cell_fill)]
page, x, y = fx.pane_point(SWATCH, SHADE)
want = ["%06X" % (fx.shade(SWATCH, SHADE) >> 8)]
server, display = xvfb.start_xvfb("1280x1024x24")
env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
try:
    for name, source, extension, panel, saved_fill in CASES:
        # Headless: the same steps through the UI test harness.
        render = os.path.join(WORK, name + "-headless.png")
        headless_out = os.path.join(WORK, name + "-headless" + extension)
        steps = "drag-pane 280 200 40 200\n" * page + "tap-pane %d %d\nwait 1\nrender %s\nkey Control+s\n" % (
            x, y, render)
        run = subprocess.run([KELMO, "view", source, "-o", headless_out] + panel, input=steps, capture_output=True,
                             text=True, timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
        if run.returncode != 0 or not os.path.exists(headless_out) or saved_fill(headless_out) != want:
            fail("%s headless: ended %d, want %s (%s)" % (name, run.returncode, want, run.stderr[-300:]))

        out = os.path.join(WORK, name + "-window" + extension)
        shot = os.path.join(WORK, name + "-window.png")
        view = subprocess.Popen([KELMO, "view", source, "-o", out] + panel, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        try:
            found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                   capture_output=True, text=True, timeout=60).stdout.split()
            if not found:
                fail("%s: no window appeared" % name)
                continue
            window = found[0]
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=30)
            # The editor loads the document, then the bench shows its pane.
            xvfb.wait_still(display)
            time.sleep(1.0)

            def at(px, py):
                return [str(PANE[0] + px), str(PANE[1] + py)]

            for _ in range(page):
                # A swipe right to left over the strip, in steps as a hand moves.
                subprocess.run(["xdotool", "mousemove", "--window", window] + at(280, 200) + ["mousedown", "1"],
                               env=env, check=True)
                for step in range(1, 11):
                    subprocess.run(["xdotool", "mousemove", "--window", window] + at(280 - 24 * step, 200),
                                   env=env, check=True)
                    time.sleep(0.03)
                subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)
                time.sleep(1.2)
            subprocess.run(["xdotool", "mousemove", "--window", window] + at(x, y) + ["click", "1"], env=env,
                           check=True)
            # Away from the pane, so no pointer shows in the capture's pane.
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
        if not os.path.exists(out):
            fail("%s: the window saved nothing" % name)
        elif saved_fill(out) != want:
            fail("%s: the window saved %s, want %s" % (name, saved_fill(out), want))
        if os.path.exists(shot) and os.path.exists(render):
            a = np.asarray(Image.open(shot).convert("RGB"), dtype=np.int16)
            b = np.asarray(Image.open(render).convert("RGB"), dtype=np.int16)
            if a.shape != b.shape:
                fail("%s: the capture is %s, the render %s" % (name, a.shape, b.shape))
            else:
                pa = a[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
                pb = b[PANE[1]:PANE[1] + 480, PANE[0]:PANE[0] + 320]
                worst = int(np.abs(pa - pb).max())
                if worst > 1:
                    fail("%s: the chooser in the window differs from the headless render by up to %d in %d pixels"
                         " (%s, %s)" % (name, worst, int((np.abs(pa - pb).max(axis=2) > 1).sum()), shot, render))
finally:
    server.terminate()
    server.wait(timeout=20)
if failures:
    sys.exit(1)
print("fill panels in windows: a deck's shape and a workbook's cell saved %s, each chooser as the headless render"
      % want[0])
