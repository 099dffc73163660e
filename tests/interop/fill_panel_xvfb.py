"""fill_panel_xvfb.py KELMO WORK: see fill_panel_xvfb.sh."""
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

from lxml import etree  # noqa: E402

KELMO, WORK = sys.argv[1:3]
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
shot = os.path.join(WORK, "window.png")
try:
    wrong = fill_window.pick([KELMO, "view", source, "-o", out, "--panel", "fill", "--object", "0"], env, display,
                             page, x, y, shot, out)
finally:
    server.terminate()
    server.wait(timeout=20)

if wrong:
    fail(wrong)
elif saved_fill(out) != [want]:
    fail("the window saved %s, want %s" % (saved_fill(out), want))
if os.path.exists(shot) and os.path.exists(render):
    wrong = fill_window.pane_difference(shot, render)
    if wrong:
        fail(wrong)
if failures:
    sys.exit(1)
print("fill panel: the window's pick saved %s, its chooser as the headless render" % want)
