"""view_close_prompt_xvfb.py KELMO CORPUS WORK: see view_close_prompt_xvfb.sh."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

import docx  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Closing "


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def page_shows(rgb):
    return rgb.count(b"\xff\xff\xff") > 200000


out = os.path.join(WORK, "out.docx")
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb()
view = None
errors = b""
try:
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    view = subprocess.Popen([KELMO, "view", SAMPLE, "-o", out], env=env, stderr=subprocess.PIPE)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    xvfb.wait_still(display, ink=page_shows)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    edited = xvfb.wait_still(display)
    # Close, then Cancel: the window and the edit stay, nothing is written.
    xvfb.close_window(display, window)
    prompt = xvfb.wait_still(display)
    if view.poll() is not None or prompt == edited:
        fail("the close button with an unsaved edit did not ask (ended: %s)" % view.poll())
    xvfb.find_view(tree, "Save changes to this document?", timeout=30)
    cancel = xvfb.find_view(tree, "Cancel", "UIButton")
    subprocess.run(["xdotool", "mousemove", str(cancel[0]), str(cancel[1]), "click", "1"], env=env, check=True)
    xvfb.wait_still(display)
    if view.poll() is not None or os.path.exists(out):
        fail("Cancel in the close prompt ended the program or wrote OUT")
    # Close again, then Save: OUT written and the program ends.
    xvfb.close_window(display, window)
    xvfb.wait_still(display)
    save = xvfb.find_view(tree, "Save", "UIButton")
    subprocess.run(["xdotool", "mousemove", str(save[0]), str(save[1]), "click", "1"], env=env, check=True)
    try:
        view.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("Save in the close prompt did not end the program")
finally:
    if view:
        if view.poll() is None:
            view.kill()
        errors = view.communicate()[1]
    server.kill()
if view.returncode != 0:
    fail("kelmo view ended with status %d: %s" % (view.returncode, errors.decode(errors="replace")[-400:]))
if not os.path.exists(out):
    fail("the close prompt's Save wrote no %s" % out)
saved = [p.text for p in docx.Document(out).paragraphs]
before = [p.text for p in docx.Document(SAMPLE).paragraphs]
if saved[0] != TYPED + before[0] or saved[1:] != before[1:]:
    fail("the saved paragraphs are %r, not the original's with %r first" % (saved[:2], TYPED))
print("closed through the prompt: %r saved" % saved[0][:40])
