"""autosave_window_xvfb.py OFFICE KELMO CORPUS WORK: see autosave_window_xvfb.sh."""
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
TYPED = "Autosaved words "
# The editor autosaves a minute after it opened, once five seconds passed
# without a change: real time here, the one check that waits it out.
AUTOSAVE_WAIT = 150


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def paragraphs(path):
    return [p.text for p in docx.Document(path).paragraphs]


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
os.mkdir(os.path.join(documents, "Reports"))
original = os.path.join(documents, "Reports", "Q3.docx")
shutil.copyfile(SAMPLE, original)
os.chmod(original, 0o600)
before = paragraphs(SAMPLE)
copy = os.path.join(documents, ".autosaved.Q3.docx")
recovered = os.path.join(documents, "Q3 (Recovered).docx")


class Window:
    def __init__(self, name, display):
        self.tree = os.path.join(WORK, name + ".jsonl")
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree)
        self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=60)

    def errors(self):
        errors = self.office.communicate(timeout=30)[1].decode(errors="replace")
        if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
            fail("the app reported a memory error:\n" + errors[-3000:])
        return errors

    def still(self):
        xvfb.wait_still(self.display, interval=0.25)

    def tap(self, text, kind="UILabel"):
        self.still()
        x, y = xvfb.find_view(self.tree, text, kind)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True, timeout=30)

    def open_q3(self):
        self.tap("Local Files")
        self.tap("Reports")
        self.tap("Q3")
        # The page fades in; typing before it has settled loses keys.
        time.sleep(1.0)
        self.still()

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], env=self.env, check=True, timeout=60)


server, display = xvfb.start_xvfb()
try:
    # Opened, typed into and left alone: the autosave copy, no version, the
    # file itself untouched; then the program is killed.
    w = Window("first", display)
    try:
        w.open_q3()
        w.type(TYPED)
        deadline = time.time() + AUTOSAVE_WAIT
        while not os.path.exists(copy) and time.time() < deadline:
            time.sleep(0.5)
        if not os.path.exists(copy):
            fail("no autosave copy %s after %d s: %s" % (copy, AUTOSAVE_WAIT, sorted(os.listdir(documents))))
        # The copy is written through a temporary file renamed over it; one
        # more second for a slow machine's write to end.
        time.sleep(1.0)
    finally:
        w.office.kill()  # SIGKILL: no close, no removal
        w.errors()
    typed = paragraphs(copy)
    if typed != [TYPED + before[0]] + before[1:]:
        fail("python-docx reads the copy as %r, not the typed text" % typed[:2])
    if os.path.exists(os.path.join(documents, "._1_.autosaved.Q3.docx")) \
            or os.path.exists(os.path.join(documents, "Reports", "._1_Q3.docx")):
        fail("the autosave kept a version: %s" % sorted(os.listdir(documents)))
    if digest(original) != digest(SAMPLE):
        fail("the autosave changed the file itself")
    snapshot = os.path.join(WORK, "copy.docx")
    shutil.copyfile(copy, snapshot)

    # Started again: the copy recovered and named in the notice.
    w = Window("second", display)
    try:
        xvfb.find_view(w.tree, "Recovered file", "UILabel")
        if not any("Q3 (Recovered).docx" in v.get("text", "") for v in xvfb.shown_views(w.tree)):
            fail("the notice does not name Q3 (Recovered).docx: %s"
                 % sorted({v.get("text") for v in xvfb.shown_views(w.tree) if v.get("text")}))
        if os.path.exists(copy) or not os.path.exists(recovered):
            fail("the copy was not recovered: %s" % sorted(os.listdir(documents)))
        if paragraphs(recovered) != typed:
            fail("python-docx reads the recovered file as %r" % paragraphs(recovered)[:2])
        w.tap("OK", "UIButton")
        # A normal close removes the copies: the copy the first run wrote
        # is put back, Q3 opened, changed and closed through the prompt's
        # Save (Return).
        shutil.copyfile(snapshot, copy)
        w.open_q3()
        w.type("Z")
        time.sleep(0.5)
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo"], env=w.env, check=True,
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        xvfb.close_window(display, window)
        w.still()
        subprocess.run(["xdotool", "key", "Return"], env=w.env, check=True, timeout=30)
        deadline = time.time() + 30
        while os.path.exists(copy) and time.time() < deadline:
            time.sleep(0.2)
        if os.path.exists(copy):
            fail("closing the editor left the autosave copy")
        if w.office.poll() is not None:
            fail("closing the editor ended the program")
    finally:
        w.office.kill()
        w.errors()
finally:
    server.kill()
if not paragraphs(original)[0].startswith("Z"):
    fail("the close prompt's Save did not save Q3.docx: %r" % paragraphs(original)[:1])
print("the autosave copy python-docx reads with the typed text and no version; after kill -9 it is recovered as "
      "Q3 (Recovered).docx with the notice naming it; a normal close removes the copy")
