"""help_viewer_xvfb.py KELMO WORK: see help_viewer_xvfb.sh."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402

KELMO, WORK = sys.argv[1:3]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def views(tree):
    return [v for v in xvfb.shown_views(tree)]


def texts(tree):
    return [v.get("text", "") for v in views(tree)]


server, display = xvfb.start_xvfb()
tree = os.path.join(WORK, "views.jsonl")
env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
process = subprocess.Popen([KELMO, "view", "Plan.docx", "--panel", "help", "--idiom", "phone"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def shot(name):
    xvfb.wait_still(display, interval=0.3)
    path = os.path.join(WORK, name + ".png")
    subprocess.run(["import", "-display", display, "-window", "root", "-crop", "375x667+0+0", path], check=True,
                   timeout=60)
    return Image.open(path).convert("RGB")


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True, timeout=30)


def find_link(image, first_row):
    """The middle of the first run of link-blue rows below first_row."""
    width, height = image.size
    rows = []
    for y in range(first_row, height):
        blue = [x for x in range(width) if (lambda p: p[2] > 140 and p[0] < 80 and p[1] < 130)(image.getpixel((x, y)))]
        if len(blue) > 3:
            rows.append((y, blue[0], blue[-1]))
        elif rows:
            break
    if not rows:
        return None
    y, left, right = rows[len(rows) // 2]
    return (left + right) // 2, y


try:
    try:
        xvfb.find_view(tree, "Done", None, timeout=60)
    except RuntimeError as error:
        fail("no Done item: %s" % error)
    first = shot("help")
    if "Back" in texts(tree):
        fail("a Back item on the first page")
    link = find_link(first, 60)
    if link is None:
        fail("no link drawn on the help page")
    click(*link)
    xvfb.find_view(tree, "Back", None, timeout=30)
    second = shot("gettingstarted")
    if ImageChops.difference(first, second).getbbox() is None:
        fail("the link changed nothing on screen")
    click(*xvfb.find_view(tree, "Back", None))
    time.sleep(0.5)
    third = shot("back")
    if "Back" in texts(tree):
        fail("Back is still shown on the first page")
    difference = ImageChops.difference(first, third)
    off = sum(1 for p in difference.getdata() if max(p) > 24)
    if off > 40:
        fail("after Back the page differs from the first in %d pixels" % off)
    click(*xvfb.find_view(tree, "Done", None))
    time.sleep(1.5)
    shot("done")
    if "Plan.docx" not in texts(tree):
        fail("Done did not return to the first page: %r" % texts(tree)[:20])
finally:
    process.terminate()
    try:
        errors = process.communicate(timeout=30)[1].decode(errors="replace")
    except subprocess.TimeoutExpired:
        process.kill()
        errors = ""
    server.kill()
if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
    fail("kelmo view reported a memory error:\n" + errors[-3000:])
print("the help page opened with Done; its link showed Getting started with Back; Back returned and the item "
      "went; Done went back to the first page")
