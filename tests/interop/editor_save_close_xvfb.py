"""editor_save_close_xvfb.py KELMO CORPUS WORK: see editor_save_close_xvfb.sh."""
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
from PIL import Image, ImageChops  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Hello "
# The window is 900 by 1000 at the screen's top left; the prompt's card
# (EditorAlertPanel) is 360 wide, centred, its buttons in one row.
WIDTH, HEIGHT, CARD = 900, 1000, 360
PADDING, TITLE, MESSAGE, BUTTON = 16, 26, 40, 36


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def card_matches_golden(shot):
    """The prompt's card in the window against the harness's golden of the
    same prompt (tests/App/EditorBase/golden/close-prompt.png): within 24
    a channel but for a few pixels. Around the card the window dims the
    page, the harness an empty editor."""
    height = PADDING + TITLE + MESSAGE + BUTTON + PADDING
    left, top = (WIDTH - CARD) // 2, (HEIGHT - height) // 2
    box = (left, top, left + CARD, top + height)
    golden = Image.open(os.path.join(HERE, "..", "App", "EditorBase", "golden", "close-prompt.png")).convert("RGB")
    difference = ImageChops.difference(Image.open(shot).convert("RGB").crop(box), golden.crop(box))
    off = sum(1 for p in difference.getdata() if max(p) > 24)
    if off > 40:
        difference.save(os.path.join(WORK, "prompt-diff.png"))
        fail("the close prompt's card differs from the harness golden in %d pixels (box %r)"
             % (off, difference.getbbox()))


def button_centre(index, count):
    height = PADDING + TITLE + MESSAGE + BUTTON + PADDING
    left = (WIDTH - CARD) // 2
    top = (HEIGHT - height) // 2
    width = (CARD - 2 * PADDING) / count
    return int(left + PADDING + width * index + width / 2), int(top + PADDING + TITLE + MESSAGE + BUTTON / 2)


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
target = os.path.join(root, "Documents", "Plan.docx")
shutil.copyfile(SAMPLE, target)
original = digest(target)
before = [p.text for p in docx.Document(target).paragraphs]
version = os.path.join(root, "Documents", "._1_Plan.docx")
server, display = xvfb.start_xvfb(screen="1024x1024x24")
view = None
errors = b""
try:
    tree = os.path.join(WORK, "views.jsonl")
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/Plan.docx"], env=env,
                            stderr=subprocess.PIPE)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    time.sleep(1.0)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
    # The container allows Save As: the sheet asks first; its Save saves.
    xvfb.find_view(tree, "Save the current file, or choose another filename to save as.", timeout=60)
    xvfb.find_view(tree, "Save As", "UIButton", timeout=5)
    xvfb.wait_still(display)
    x, y = xvfb.find_view(tree, "Save", "UIButton", timeout=5)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)
    for _ in range(150):
        if os.path.exists(version):
            break
        time.sleep(0.1)
    time.sleep(0.5)
    if not os.path.exists(version):
        fail("Control + S kept no version ._1_Plan.docx")
    saved = digest(target)
    # More edits, then Control+W: the prompt; Escape cancels it.
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", "More "], env=env, check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+w"], env=env, check=True)
    time.sleep(1.0)
    xvfb.wait_still(display, timeout=120)
    subprocess.run(["import", "-display", display, "-window", "root", "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT),
                    os.path.join(WORK, "prompt.png")], check=True)
    keep = os.environ.get("KELMO_SCREENSHOT")
    if keep:
        shutil.copyfile(os.path.join(WORK, "prompt.png"), keep)
    if view.poll() is not None:
        fail("Control + W with unsaved edits closed the window without a prompt")
    card_matches_golden(os.path.join(WORK, "prompt.png"))
    subprocess.run(["xdotool", "key", "--window", window, "Escape"], env=env, check=True)
    time.sleep(1.0)
    if view.poll() is not None:
        fail("Cancel in the close prompt closed the window")
    # Again by the window's close button, which prompts as Control + W
    # does, and "Don't Save" (the first of Don't Save, Save, Cancel).
    xvfb.close_window(display, window)
    time.sleep(1.0)
    if view.poll() is not None:
        fail("the close button with unsaved edits closed the window without a prompt")
    x, y = button_centre(0, 3)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env, check=True)
    try:
        _, errors = view.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        fail("\"Don't Save\" did not close the window")
    status = view.returncode
    view = None
finally:
    if view:
        view.terminate()
        try:
            _, errors = view.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            view.kill()
            _, errors = view.communicate()
    sys.stdout.write(errors.decode(errors="replace"))
    server.kill()

if status != 0:
    fail("kelmo view ended with status %d" % status)
if digest(version) != original:
    fail("version 1 is not the original's bytes")
if digest(target) != saved:
    fail("\"Don't Save\" changed the file saved before")
if any(name.startswith(".autosaved.") for name in os.listdir(os.path.join(root, "Documents"))):
    fail("an autosave copy is left after the close")
paragraphs = [p.text for p in docx.Document(target).paragraphs]
if not paragraphs or paragraphs[0] != TYPED + before[0]:
    fail("the saved first paragraph is %r, not %r" % (paragraphs[:1], TYPED + before[0]))
if paragraphs[1:] != before[1:]:
    fail("the other paragraphs changed")
outdir = os.path.join(WORK, "lo")
os.makedirs(outdir)
text_file = libreoffice.convert([target], "txt", outdir)[os.path.abspath(target)]
with open(text_file, encoding="utf-8-sig") as f:
    exported = [line.rstrip("\r\n") for line in f]
if not exported or not exported[0].startswith(TYPED + before[0][:20]):
    fail("LibreOffice's text export begins %r" % exported[:1])
print("saved %r; the prompt cancelled, then the close button's prompt and Don't Save closed with the saved file kept"
      % paragraphs[0][:50])
