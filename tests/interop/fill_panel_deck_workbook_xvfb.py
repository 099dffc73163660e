"""fill_panel_deck_workbook_xvfb.py KELMO WORK CORPUS: see
fill_panel_deck_workbook_xvfb.sh."""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import fill_fixture as fx  # noqa: E402
import fill_window  # noqa: E402
import xvfb  # noqa: E402

import openpyxl  # noqa: E402
from lxml import etree  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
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
        wrong = fill_window.pick([KELMO, "view", source, "-o", out] + panel, env, display, page, x, y, shot, out)
        if wrong:
            fail("%s: %s" % (name, wrong))
        elif saved_fill(out) != want:
            fail("%s: the window saved %s, want %s" % (name, saved_fill(out), want))
        if os.path.exists(shot) and os.path.exists(render):
            wrong = fill_window.pane_difference(shot, render)
            if wrong:
                fail("%s: %s" % (name, wrong))
finally:
    server.terminate()
    server.wait(timeout=20)
if failures:
    sys.exit(1)
print("fill panels in windows: a deck's shape and a workbook's cell saved %s, each chooser as the headless render"
      % want[0])
