"""save_disk_full_tmpfs.py KELMO CORPUS DISK WORK: see save_disk_full_tmpfs.sh."""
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

KELMO, CORPUS, DISK, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Hello "
# What the filler leaves free: less than one saved copy of the document.
LEFT = 4096


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def page_shows(rgb):
    return rgb.count(b"\xff\xff\xff") > 200000


def shows(tree, text):
    return any(v.get("text") == text for v in xvfb.shown_views(tree))


def poll(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return False


def click(env, point):
    subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=env, check=True)


def save(env, window, tree, display):
    """Control+S, then the Save of the sheet that offers Save As too."""
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
    xvfb.find_view(tree, "Save the current file, or choose another filename to save as.", timeout=60)
    xvfb.wait_still(display)
    click(env, xvfb.find_view(tree, "Save", "UIButton", timeout=5))


root = os.path.join(DISK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
target = os.path.join(documents, "Plan.docx")
shutil.copyfile(SAMPLE, target)
original = digest(target)
before = [p.text for p in docx.Document(target).paragraphs]
filler = os.path.join(DISK, "filler")
with open(filler, "wb") as f:
    stat = os.statvfs(DISK)
    f.write(b"\0" * max(0, stat.f_bavail * stat.f_frsize - LEFT))
if os.statvfs(DISK).f_bavail * os.statvfs(DISK).f_frsize > 2 * LEFT:
    fail("the tmpfs did not fill")
names_before = sorted(os.listdir(documents))
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb(screen="1024x1024x24")
view = None
errors = ""
try:
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    view = subprocess.Popen([KELMO, "view", "--container", root, "--autosave-seconds", "2", "/Documents/Plan.docx"],
                            env=env, stderr=subprocess.PIPE, text=True)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    xvfb.wait_still(display, ink=page_shows)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    # Past the five quiet seconds and a tick: the autosave tried and could
    # not write; the program goes on.
    time.sleep(8)
    if view.poll() is not None:
        fail("kelmo view ended when its autosave met the full disk")
    save(env, window, tree, display)
    if not poll(lambda: shows(tree, "Save Failed"), 60):
        fail("no \"Save Failed\" on the full disk; shown: %r"
             % sorted({v["text"] for v in xvfb.shown_views(tree) if v.get("text")})[:30])
    if digest(target) != original:
        fail("the failed save changed Plan.docx")
    left = sorted(set(os.listdir(documents)) - set(names_before))
    if left:
        fail("the failed save and autosave left %r" % left)
    click(env, xvfb.find_view(tree, "OK", "UIButton"))
    if not poll(lambda: not shows(tree, "Save Failed"), 30):
        fail("OK did not take \"Save Failed\" away")
    # Save As onto the full disk: "Save Failed", no part of Plan 2.docx,
    # the editor still on Plan.docx (the save below writes it).
    xvfb.wait_still(display)
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+shift+s"], env=env, check=True)
    xvfb.find_view(tree, "Plan", "UITextField", timeout=60)
    xvfb.wait_still(display)
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+a"], env=env, check=True)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "40", "Plan 2"], env=env, check=True)
    xvfb.find_view(tree, "Plan 2", "UITextField", timeout=30)
    click(env, xvfb.find_view(tree, "Save", "UIBarItemView", timeout=5))
    if not poll(lambda: shows(tree, "Save Failed"), 60):
        fail("no \"Save Failed\" for Save As on the full disk; shown: %r"
             % sorted({v["text"] for v in xvfb.shown_views(tree) if v.get("text")})[:30])
    left = sorted(set(os.listdir(documents)) - set(names_before))
    if left or digest(target) != original:
        fail("the failed Save As left %r (Plan.docx %s)" % (left, "changed" if digest(target) != original else "kept"))
    click(env, xvfb.find_view(tree, "OK", "UIButton"))
    if not poll(lambda: not shows(tree, "Save Failed"), 30):
        fail("OK did not take the Save As's \"Save Failed\" away")
    # Still unsaved: Control+W asks; Cancel keeps the window.
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+w"], env=env, check=True)
    xvfb.find_view(tree, "Save changes to this document?", timeout=30)
    click(env, xvfb.find_view(tree, "Cancel", "UIButton"))
    if not poll(lambda: not shows(tree, "Save changes to this document?"), 30) or view.poll() is not None:
        fail("Cancel did not keep the window")
    # Room, but the disk read-only: the same refusal.
    os.remove(filler)
    subprocess.run(["mount", "-o", "remount,ro", DISK], check=True)
    try:
        xvfb.wait_still(display)
        save(env, window, tree, display)
        if not poll(lambda: shows(tree, "Save Failed"), 60):
            fail("no \"Save Failed\" on the read-only disk")
        if digest(target) != original or sorted(os.listdir(documents)) != names_before:
            fail("the save onto the read-only disk changed the folder: %r" % sorted(os.listdir(documents)))
        click(env, xvfb.find_view(tree, "OK", "UIButton"))
        if not poll(lambda: not shows(tree, "Save Failed"), 30):
            fail("OK did not take the read-only disk's \"Save Failed\" away")
    finally:
        subprocess.run(["mount", "-o", "remount,rw", DISK], check=True)
    # Writable again: the same edit is saved.
    xvfb.wait_still(display)
    save(env, window, tree, display)
    if not poll(lambda: digest(target) != original, 60):
        fail("Control+S with room made did not save")
    if view.poll() is not None:
        fail("kelmo view ended by itself after the save (status %r)" % view.returncode)
    # The window closes on the key press, so xdotool's key release can meet
    # a window already gone (BadWindow, status 1): its status says nothing.
    subprocess.run(["xdotool", "key", "--window", window, "ctrl+w"], env=env, stderr=subprocess.DEVNULL)
    try:
        view.wait(timeout=60)
        if view.returncode != 0:
            fail("kelmo view ended with status %r after the save" % view.returncode)
    except subprocess.TimeoutExpired:
        fail("Control+W after the save did not close the window")
finally:
    if view and view.poll() is None:
        view.kill()
    if view:
        errors = view.communicate()[1]
    server.kill()
    # The program's own last words, whatever ended the check.
    if view:
        sys.stdout.write("kelmo view ended with status %r\n" % view.returncode)
    sys.stdout.write(errors[-2000:] if isinstance(errors, str) else errors.decode("utf-8", "replace")[-2000:])
saved = [p.text for p in docx.Document(target).paragraphs]
if saved[0] != TYPED + before[0] or saved[1:] != before[1:]:
    fail("the saved paragraphs are %r, not the original's with %r first" % (saved[:2], TYPED))
print("full disk: Save Failed, Plan.docx and the folder unchanged, the edit kept; with room it saved %r"
      % saved[0][:40])
