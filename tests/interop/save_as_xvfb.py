"""save_as_xvfb.py OFFICE KELMO CORPUS WORK: see save_as_xvfb.sh."""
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

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
TYPED = "Hello "


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
plan = os.path.join(documents, "Plan.docx")
shutil.copyfile(SAMPLE, plan)
os.makedirs(os.path.join(documents, "Work"))
original = digest(plan)
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb("1280x1100x24")
env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)


def xdo(*arguments):
    subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=30)


def tap(text, kind=None):
    """Clicks the view showing the text once the screen stopped moving (a
    pushed screen slides in: its views are not yet where they stay)."""
    xvfb.wait_still(display, interval=0.25)
    x, y = xvfb.find_view(tree, text, kind)
    xdo("mousemove", str(x), str(y), "click", "1")


def titled(title, timeout=60):
    """Waits for the navigation bar's title (a label at the window's top)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        if any(v.get("text") == title and v["type"] == "UILabel" and v["y"] < 10 for v in xvfb.shown_views(tree)):
            xvfb.wait_still(display, interval=0.25)
            return
        time.sleep(0.1)
    fail("no screen titled %r; the window shows %s" % (title, sorted({v.get("text") for v in xvfb.shown_views(tree)
                                                                       if v.get("text")})))


try:
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    tap("Local Files")
    tap("Plan", "UILabel")
    titled("Plan")
    xdo("type", "--delay", "40", TYPED)
    xvfb.wait_still(display, interval=0.25)
    xdo("key", "ctrl+shift+s")
    titled("Save As")
    field = [v for v in xvfb.shown_views(tree) if v["type"] == "UITextField"]
    if not field or field[-1].get("text") != "Plan":
        fail("the Save As form's name field shows %r, not 'Plan'" % (field[-1].get("text") if field else None))
    for label in ("Documents", "Document (.docx)"):
        xvfb.find_view(tree, label, "UILabel", timeout=5)
    # The name: the field has the keys; the old name replaced whole.
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "40", "Plan 2")
    tap("Document (.docx)")
    titled("Export Format")
    tap("Document, older format (.doc)")
    titled("Save As")
    tap("Documents")
    xvfb.find_view(tree, "  Work", "UILabel")
    tap("  Work")
    titled("Save As")
    xvfb.find_view(tree, "Plan 2", "UITextField", timeout=5)
    tap("Save", "UIBarItemView")
    saved = os.path.join(documents, "Work", "Plan 2.doc")
    for _ in range(300):
        if os.path.exists(saved):
            break
        time.sleep(0.1)
    # The editor again, on the new file.
    titled("Plan 2")
finally:
    office.kill()
    errors = office.communicate()[1].decode(errors="replace")
    server.kill()
if not os.path.exists(saved):
    fail("no Documents/Work/Plan 2.doc after Save As: %s; stderr %s" % (os.listdir(documents), errors[-400:]))
if digest(plan) != original:
    fail("Save As changed Plan.docx")
text = subprocess.run(["antiword", saved], capture_output=True, text=True, errors="replace", timeout=60).stdout
before = [p.text for p in docx.Document(SAMPLE).paragraphs if p.text.strip()]
words = " ".join(text.split())
if not words.startswith(TYPED.strip()) or (TYPED + before[0]).split()[1] not in words:
    fail("antiword reads %r, not the typed %r before %r" % (words[:80], TYPED, before[0]))
# Every word of every paragraph (python-docx leaves hyperlinks' runs out of
# a paragraph's text, antiword keeps them: words, not whole lines).
known = set(words.split())
for paragraph in before[1:]:
    lost = [w for w in paragraph.split() if w not in known]
    if lost:
        fail("antiword lost %r of %r" % (lost, paragraph[:60]))
print("Save As wrote Work/Plan 2.doc: %r..., Plan.docx unchanged" % words[:50])
