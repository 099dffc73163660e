"""files_view_container_xvfb.py KELMO CORPUS WORK: see files_view_container_xvfb.sh."""
import hashlib
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

import docx  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Kelmo files "


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True)
os.makedirs(os.path.join(root, "Documents", "Reports"))
target = os.path.join(root, "Documents", "Reports", "Q3.docx")
shutil.copyfile(SAMPLE, target)
original = digest(target)
server, display = xvfb.start_xvfb()
view = None
try:
    tree = os.path.join(WORK, "views.jsonl")
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    view = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/Reports/Q3.docx"], env=env,
                            stderr=subprocess.PIPE)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    # The document's white page on screen, not only the window's grey.
    xvfb.wait_still(display, ink=lambda rgb: rgb.count(b"\xff\xff\xff") > 200000)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
    # The container allows Save As: the sheet asks first; its Save saves.
    xvfb.find_view(tree, "Save the current file, or choose another filename to save as.", timeout=60)
    xvfb.wait_still(display)
    x, y = xvfb.find_view(tree, "Save", "UIButton", timeout=5)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)
    version = os.path.join(root, "Documents", "Reports", "._1_Q3.docx")
    for _ in range(150):
        if os.path.exists(version):
            break
        time.sleep(0.1)
    time.sleep(0.5)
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
if not os.path.exists(version):
    fail("Control + S kept no version ._1_Q3.docx")
if digest(version) != original:
    fail("version 1 is not the original's bytes")
paragraphs = [p.text for p in docx.Document(target).paragraphs]
before = [p.text for p in docx.Document(version).paragraphs]
if not paragraphs or paragraphs[0] != TYPED + before[0]:
    fail("the saved first paragraph is %r, not %r" % (paragraphs[:1], TYPED + before[0]))
if paragraphs[1:] != before[1:]:
    fail("the other paragraphs changed")
print("saved through the entry: %r, version 1 the original" % paragraphs[0][:60])
