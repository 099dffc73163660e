"""pad_shell_xvfb.py KELMO OFFICE CORPUS WORK: see pad_shell_xvfb.sh."""
import hashlib
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import libreoffice  # noqa: E402
import docx  # noqa: E402
from PIL import Image  # noqa: E402

KELMO, OFFICE, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Hello "
# The tablet's portrait screen, 768 by 1024 points, at the screen's top
# left. The pane's bar is 44 high; its Open button and an editor's Close
# item sit at its left. The popover's browser rows are 70 high under a
# 44-point bar and a section header.
WIDTH, HEIGHT = 768, 1024
OPEN = (34, 22)
CLOSE = (40, 22)
LOCAL_FILES = (200, 117)
# Below the user guide the first authorisation writes (the newest, on top).
ROW = {"Plan": (200, 184), "Plan2": (200, 254)}
# The editor's prompt card (EditorAlertPanel): 360 wide, centred, its
# buttons in one row (Don't Save, Save, Cancel).
CARD, PADDING, TITLE, MESSAGE, BUTTON = 360, 16, 26, 40, 36
# Welcome panel: the document tile's blue, the popover's white.
TILE = (0.16 * 255, 0.36 * 255, 0.70 * 255)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def button_centre(index, count):
    height = PADDING + TITLE + MESSAGE + BUTTON + PADDING
    left = (WIDTH - CARD) // 2
    top = (HEIGHT - height) // 2
    width = (CARD - 2 * PADDING) / count
    return int(left + PADDING + width * index + width / 2), int(top + PADDING + TITLE + MESSAGE + BUTTON / 2)


def near(pixel, colour, tolerance=30):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel[:3], colour))


GOLDEN = os.path.join(HERE, "..", "App", "Shell", "golden")


def against_golden(picture, name, masks=()):
    """The window's capture against the harness's golden render of the same
    screen (PadShellTest): pixels more than 3 apart in a channel, outside
    the masked boxes (x, y, w, h), are counted; none may differ."""
    import numpy as np
    golden = Image.open(os.path.join(GOLDEN, name + ".png")).convert("RGB")
    if golden.size != picture.size:
        fail("%s: the window is %r, the golden %r" % (name, picture.size, golden.size))
    a = np.asarray(picture, dtype=np.int16)
    b = np.asarray(golden, dtype=np.int16)
    differs = np.abs(a - b).max(axis=2) > 3
    for x, y, w, h in masks:
        differs[y:y + h, x:x + w] = False
    count = int(differs.sum())
    if count:
        ys, xs = np.nonzero(differs)
        fail("%s: %d pixels differ from the harness golden, within x %d-%d, y %d-%d (%s)"
             % (name, count, xs.min(), xs.max(), ys.min(), ys.max(), os.path.join(WORK, name + ".png")))


def wait_for(test, what, seconds=20):
    for _ in range(int(seconds * 10)):
        if test():
            return
        time.sleep(0.1)
    fail("timed out waiting for " + what)


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
plan, plan2 = os.path.join(documents, "Plan.docx"), os.path.join(documents, "Plan2.docx")
shutil.copyfile(SAMPLE, plan)
shutil.copyfile(SAMPLE, plan2)
for path in (plan, plan2):
    os.chmod(path, 0o600)
# Newest first: the guide (written at the authorisation), Plan, Plan2.
now = time.time()
os.utime(plan, (now - 60, now - 60))
os.utime(plan2, (now - 120, now - 120))
original = digest(plan)
before = [p.text for p in docx.Document(plan).paragraphs]
server, display = xvfb.start_xvfb(screen="1280x1100x24")
office = None
errors = b""
shots = 0
try:
    env = dict(os.environ, DISPLAY=display)

    def shot(name):
        # A loaded machine opens the next screen late: its still picture.
        xvfb.wait_still(display, timeout=120)
        path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-display", display, "-window", "root", "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT),
                        path], check=True)
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            shutil.copyfile(path, os.path.join(keep, "pad-" + name + ".png"))
        return Image.open(path).convert("RGB")

    def click(point, pause=1.0):
        subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                       env=env, check=True)
        time.sleep(pause)

    def key(name, pause=1.0):
        subprocess.run(["xdotool", "key", "--window", window, name], env=env, check=True)
        time.sleep(pause)

    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=env, stderr=subprocess.PIPE)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                            check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
    time.sleep(1.5)
    xvfb.wait_still(display, timeout=120)
    welcome = shot("welcome")
    if welcome.size != (WIDTH, HEIGHT):
        fail("the window shot is %r" % (welcome.size,))
    # The three tiles of the welcome panel are centred in the pane.
    if not near(welcome.getpixel((WIDTH // 2 - 210, HEIGHT // 2 + 20)), TILE):
        fail("no welcome panel: %r" % (welcome.getpixel((WIDTH // 2 - 210, HEIGHT // 2 + 20)),))
    against_golden(welcome, "welcome")
    click(OPEN)
    popover = shot("popover")
    # The popover is 320 wide from the Open button's edge: white within,
    # the pane's grey beyond.
    if not near(popover.getpixel((200, 600)), (255, 255, 255), 4):
        fail("no popover over the pane: %r" % (popover.getpixel((200, 600)),))
    if near(popover.getpixel((440, 600)), (255, 255, 255), 4):
        fail("the popover is wider than 320 points")
    click(LOCAL_FILES)
    click(ROW["Plan"], 2.0)
    opened = shot("editor")
    if near(opened.getpixel((WIDTH // 2 - 210, HEIGHT // 2 + 20)), TILE):
        fail("Plan.docx did not open in the pane")
    # The caret blinks: its column before the heading is left out.
    against_golden(opened, "editor", masks=[(84, 170, 12, 40)])
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    time.sleep(0.5)
    # Plan2.docx asked for while Plan.docx is open: its close prompt, and
    # nothing saved or opened yet.
    key("ctrl+alt+o")
    click(ROW["Plan2"])
    shot("prompt")
    if digest(plan) != original:
        fail("Plan.docx changed before the prompt was answered")
    click(button_centre(1, 3), 2.5)
    if digest(plan) == original:
        fail("Save in the close prompt did not save Plan.docx")
    second = shot("second")
    if near(second.getpixel((WIDTH // 2 - 210, HEIGHT // 2 + 20)), TILE):
        fail("Plan2.docx did not open after the save")
    click(CLOSE, 1.5)
    back = shot("closed")
    if not near(back.getpixel((WIDTH // 2 - 210, HEIGHT // 2 + 20)), TILE):
        fail("Close did not bring the welcome panel back")
    click(OPEN)
    again = shot("popover-again")
    if not near(again.getpixel((200, 600)), (255, 255, 255), 4):
        fail("the Open button did not come back")
    # Control+Alt+R turns the shell: the window becomes 1024 by 768 with
    # the welcome panel centred in it.
    key("Escape")
    key("ctrl+alt+r", 1.5)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, check=True,
                              capture_output=True, text=True).stdout
    size = dict(line.split("=") for line in geometry.split() if "=" in line)
    if (size.get("WIDTH"), size.get("HEIGHT")) != ("1024", "768"):
        fail("Control+Alt+R left the window at %sx%s" % (size.get("WIDTH"), size.get("HEIGHT")))
    subprocess.run(["import", "-display", display, "-window", "root", "-crop", "1024x768+0+0",
                    os.path.join(WORK, "landscape.png")], check=True)
    turned = Image.open(os.path.join(WORK, "landscape.png")).convert("RGB")
    if not near(turned.getpixel((1024 // 2 - 210, 768 // 2 + 20)), TILE):
        fail("the turned window does not show the welcome panel centred")
    office.terminate()
    _, errors = office.communicate(timeout=30)
    status = office.returncode
    office = None
finally:
    if office:
        office.kill()
        _, errors = office.communicate()
    sys.stdout.write(errors.decode(errors="replace"))
    server.kill()

if status != 0:
    fail("kelmo-office ended with status %d" % status)
if digest(plan2) != original:
    fail("Plan2.docx changed")
paragraphs = [p.text for p in docx.Document(plan).paragraphs]
if not paragraphs or paragraphs[0] != TYPED + before[0]:
    fail("the saved first paragraph is %r, not %r" % (paragraphs[:1], TYPED + before[0]))
if paragraphs[1:] != before[1:]:
    fail("the other paragraphs changed")
outdir = os.path.join(WORK, "lo")
os.makedirs(outdir)
text_file = libreoffice.convert([plan], "txt", outdir)[os.path.abspath(plan)]
with open(text_file, encoding="utf-8-sig") as f:
    exported = [line.rstrip("\r\n") for line in f]
if not exported or not exported[0].startswith(TYPED + before[0][:20]):
    fail("LibreOffice's text export begins %r" % exported[:1])
print("pad shell: Plan.docx saved through the close prompt as %r, Plan2.docx opened after, Close back to the panel"
      % paragraphs[0][:40])
