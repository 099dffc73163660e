"""killed_editor_recovery_xvfb.py OFFICE KELMO CORPUS WORK: see killed_editor_recovery_xvfb.sh."""
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import docx  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Hello "


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def paragraphs(path):
    try:
        return [p.text for p in docx.Document(path).paragraphs]
    except Exception:  # a copy being written, or none yet
        return None


def page_shows(rgb):
    return rgb.count(b"\xff\xff\xff") > 200000


def poll(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return None


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
target = os.path.join(documents, "Plan.docx")
shutil.copyfile(SAMPLE, target)
original = digest(target)
before = paragraphs(target)
copy = os.path.join(documents, ".autosaved.Plan.docx")
recovered = os.path.join(documents, "Plan (Recovered).docx")
server, display = xvfb.start_xvfb(screen="1024x1024x24")
view = office = None
errors = ""
try:
    env = dict(os.environ, DISPLAY=display)
    # A two-second period: the copy follows five quiet seconds after the
    # typing instead of the minute.
    view = subprocess.Popen([KELMO, "view", "--container", root, "--autosave-seconds", "2", "/Documents/Plan.docx"],
                            env=env, stderr=subprocess.PIPE, text=True)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                            capture_output=True, text=True, timeout=60).stdout.split()[0]
    xvfb.wait_still(display, ink=page_shows)
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", TYPED], env=env, check=True)
    kept = poll(lambda: (paragraphs(copy) or [""])[0].startswith(TYPED) and paragraphs(copy), 90)
    if not kept:
        fail("no autosave copy with the edit within 90 s: %r" % sorted(os.listdir(documents)))
    view.send_signal(signal.SIGKILL)
    view.wait(timeout=30)
    view = None
    if digest(target) != original:
        fail("the killed editor changed Plan.docx")
    if not os.path.exists(copy):
        fail("the autosave copy went with the killed editor")

    tree = os.path.join(WORK, "views.jsonl")
    office_env = dict(env, KELMO_VIEW_TREE=tree)
    office = subprocess.Popen([OFFICE, "--container", root], env=office_env, stderr=subprocess.PIPE, text=True)
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                            check=True, capture_output=True, text=True, timeout=60).stdout.split()[-1]
    if not poll(lambda: os.path.exists(recovered), 30):
        fail("nothing recovered at the start: %r" % sorted(os.listdir(documents)))
    xvfb.find_view(tree, "Recovered file", timeout=60)
    xvfb.wait_still(display)
    subprocess.run(["xdotool", "key", "--window", window, "Return"], env=env, check=True)
    gone = poll(lambda: xvfb.wait_still(display) is not None
                and not any(v.get("text") == "Recovered file" for v in xvfb.shown_views(tree)), 30)
    if not gone:
        fail("Return did not dismiss the \"Recovered file\" notice")
    if office.poll() is not None:
        fail("kelmo-office ended after the notice")
finally:
    for process in (view, office):
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
    if office:
        errors = office.communicate()[1]
    server.kill()

sys.stdout.write(errors[-2000:])
if digest(target) != original:
    fail("Plan.docx changed")
got = paragraphs(recovered)
if not got or got[0] != TYPED + before[0] or got[1:] != before[1:]:
    fail("the recovered file's paragraphs are %r, not the original's with %r first" % ((got or [])[:2], TYPED))
if any(name.startswith(".autosaved.") for name in os.listdir(documents)):
    fail("a copy is left under its autosave name: %r" % sorted(os.listdir(documents)))
print("killed with the edit in its autosave copy; recovered as %r, Plan.docx unchanged, Return took the notice away"
      % os.path.basename(recovered))
