"""versions_xvfb.py OFFICE KELMO WORK: see versions_xvfb.sh."""
import datetime
import hashlib
import os
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import docx  # noqa: E402
import docx.opc.exceptions  # noqa: E402

import picture_search  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
WIDTH, HEIGHT = 375, 667
TREE = os.path.join(WORK, "views.jsonl")


def open_versions(w, name):
    """The versions screen of a file: its row's detail button opens the
    Info panel, whose Previous versions row pushes the list."""
    row = w.find(name, type="UILabel")
    w.click((WIDTH - 18, row[1] + 12))
    w.wait_title("Info")
    w.still()
    w.tap("Previous versions", type="UILabel")
    w.wait_title("Previous versions")

def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(arguments):
    result = subprocess.run(arguments, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        fail("%s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def texts(path):
    return [p.text for p in docx.Document(path).paragraphs if p.text]


def texts_or_none(path):
    """The paragraphs' texts, or None while a save has the file away (the
    versions move up one before the newest is written)."""
    try:
        return texts(path)
    except (docx.opc.exceptions.PackageNotFoundError, FileNotFoundError, KeyError, zipfile.BadZipFile):
        return None


def settling(plan, newest):
    """Whether the save is still under way: either file away, or the newest
    version not yet different from the file."""
    now, kept = texts_or_none(plan), texts_or_none(newest)
    return now is None or kept is None or now == kept


def snapshot(folder):
    return {name: digest(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}


class Window:
    def __init__(self, root, idiom="phone"):
        if os.path.exists(TREE):
            os.remove(TREE)
        self.server, self.display = xvfb.start_xvfb(screen="800x800x24" if idiom == "phone" else "1024x1100x24")
        self.env = dict(os.environ, DISPLAY=self.display, KELMO_VIEW_TREE=TREE, LC_ALL="en_US.UTF-8",
                        LANG="en_US.UTF-8", TZ="UTC")
        self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=self.env,
                                       stderr=subprocess.PIPE)
        xvfb.find_view(TREE, text="Local Files" if idiom == "phone" else "Open", timeout=120)
        self.still()

    def close(self):
        self.office.terminate()
        try:
            _, errors = self.office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.office.kill()
            _, errors = self.office.communicate()
        self.server.kill()
        if b"ERROR: AddressSanitizer" in errors or b"runtime error:" in errors:
            fail("the app reported a memory error:\n" + errors.decode(errors="replace")[-3000:])

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point):
        subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], env=self.env,
                       check=True)
        time.sleep(0.3)
        self.still()

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)
        time.sleep(0.3)
        self.still()

    def type_text(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True)
        time.sleep(0.3)
        self.still()

    def views(self):
        return xvfb.shown_views(TREE)

    def find(self, text, type=None, timeout=90):
        deadline = time.time() + timeout
        while True:
            found = [v for v in self.views() if v.get("text") == text and (type is None or v["type"] == type)]
            if found:
                v = found[-1]
                return int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)
            if time.time() > deadline:
                self.shot("missing")
                fail("no view shows %r; texts: %s" % (text, sorted({v.get("text", "") for v in self.views()})))
            time.sleep(0.2)

    def tap(self, text, type=None):
        self.click(self.find(text, type))

    def title(self):
        bars = [v for v in self.views() if v["type"] == "UILabel" and v["y"] == 0 and v.get("text")]
        return bars[-1]["text"] if bars else None

    def wait_title(self, title):
        deadline = time.time() + 60
        while self.title() != title:
            if time.time() > deadline:
                fail("the screen is %r, not %r (labels at the top: %s)" % (
                    self.title(), title, [(v.get("text"), v["y"]) for v in self.views()
                                          if v["type"] == "UILabel" and v["y"] < 44]))
            time.sleep(0.2)

    def wait_editor(self):
        """The document editor on show: on the phone its bar holds Close and
        the editor's own buttons, with no room left for the title; no form
        over it."""
        deadline = time.time() + 60
        while True:
            views = self.views()
            if any(v.get("text") == "Close" and v["y"] < 44 for v in views) and not any(
                    v["type"] == "UITextField" for v in views):
                return
            if time.time() > deadline:
                self.shot("editor")
                fail("the editor is not on show (texts: %s)" % sorted({v.get("text", "") for v in views}))
            time.sleep(0.2)

    def version_rows(self):
        """The versions list's date labels, top to bottom."""
        rows = [v for v in self.views() if v["type"] == "UILabel" and " at " in v.get("text", "")]
        return sorted(rows, key=lambda v: v["y"])

    def shot(self, name):
        path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop",
                        "%dx%d+0+0" % (WIDTH, HEIGHT), "+repage", path], check=True)
        return path


def page_error(shot, pdf, width=WIDTH):
    """The RMSE of the window's page against pdftocairo's first page of pdf
    at the view's width (the best place, by sub-image search)."""
    out = pdf[:-4]
    run(["pdftocairo", "-f", "1", "-l", "1", "-png", "-singlefile", "-scale-to-x", str(width), "-scale-to-y", "-1",
         pdf, out])
    top = out + "-top.png"
    # The page's left part: the scroll bar shows at the right edge.
    run(["convert", out + ".png", "-crop", "%dx300+0+0" % (width - 40), "+repage", "-alpha", "off", "-colorspace",
         "gray", top])
    gray = shot[:-4] + "-gray.png"
    run(["convert", shot, "-alpha", "off", "-colorspace", "gray", gray])
    try:
        return picture_search.best_match(gray, top)[0]
    except RuntimeError as e:
        fail(str(e))


root = os.path.join(WORK, "root")
run([KELMO, "container", "init", root])
documents = os.path.join(root, "Documents")
with open(os.path.join(documents, "Notes.txt"), "w") as f:
    f.write("no versions\n")
stamp = time.time() - 7200
os.utime(os.path.join(documents, "Notes.txt"), (stamp, stamp))

w = Window(root)
try:
    # A new document saved as Plan, then saved three more times with more
    # text: each save keeps the file before it as a version.
    w.tap("Local Files")
    w.click((355, 22))  # the browser's +
    w.tap("Document", type="UIButton")
    w.wait_editor()
    w.type_text("Text one")
    w.key("ctrl+s")
    field = [v for v in w.views() if v["type"] == "UITextField"][-1]
    w.click((int(field["x"] + field["w"] - 10), int(field["y"] + field["h"] / 2)))  # the clear button
    w.click((int(field["x"] + 40), int(field["y"] + field["h"] / 2)))
    w.type_text("Plan")
    w.tap("Save")
    w.wait_editor()
    plan = os.path.join(documents, "Plan.docx")
    if not xvfb.wait_until(lambda: os.path.exists(plan), 60):
        fail("Save As made no Plan.docx: %s" % sorted(os.listdir(documents)))
    for number, word in enumerate((" two", " three", " four"), 1):
        time.sleep(1.1)  # each version a different second
        w.click((300, 400))  # the page, below the text, takes the keys again
        w.key("ctrl+End")
        w.type_text(word)
        w.key("ctrl+s")
        # The newest version is always number 1: the older ones move up.
        version = os.path.join(documents, "._%d_Plan.docx" % number)
        deadline = time.time() + 60
        while not os.path.exists(version) or settling(plan, os.path.join(documents, "._1_Plan.docx")):
            if time.time() > deadline:
                fail("save %d kept no version: %s" % (number, sorted(os.listdir(documents))))
            time.sleep(0.2)
    w.still()
    if texts(plan) != ["Text one two three four"]:
        fail("Plan.docx holds %r" % texts(plan))
    kept = {n: texts(os.path.join(documents, "._%d_Plan.docx" % n)) for n in (1, 2, 3)}
    if kept != {1: ["Text one two three"], 2: ["Text one two"], 3: ["Text one"]}:
        fail("the versions hold %r" % kept)
    w.tap("Close")  # the editor's Close, its document saved

    # The versions screen from the row's detail button: three rows, newest
    # first, each the time stat gives its file.
    open_versions(w, "Plan")
    rows = w.version_rows()
    want = []
    for number in (1, 2, 3):
        moment = datetime.datetime.fromtimestamp(os.stat(os.path.join(documents, "._%d_Plan.docx" % number)).st_mtime,
                                                 datetime.timezone.utc)
        hour = moment.strftime("%I").lstrip("0")
        want.append("%s %d, %d at %s:%s\u202f%s" % (moment.strftime("%B"), moment.day, moment.year, hour,
                                                     moment.strftime("%M"), moment.strftime("%p")))
    if [r["text"] for r in rows] != want:
        fail("the rows say %r, stat gives %r" % ([r["text"] for r in rows], want))

    # The second previewed: the viewer shows that version's page.
    w.click((WIDTH // 2, int(rows[1]["y"] + 12)))
    w.tap("Preview")
    w.wait_title("Plan")
    time.sleep(1.0)
    w.still()
    shown = w.shot("preview")
    errors = {}
    for number in (1, 2, 3):
        pdf = os.path.join(WORK, "version-%d.pdf" % number)
        run([KELMO, "convert", os.path.join(documents, "._%d_Plan.docx" % number), pdf])
        errors[number] = page_error(shown, pdf)
    if errors[2] > 0.01 or not (errors[2] < errors[1] and errors[2] < errors[3]):
        fail("the preview is not the second version's page (RMSE by version %r; %s)" % (errors, shown))
    # The viewer's bars hide by themselves: once they have, a tap brings
    # them back (a tap before would hide them).
    deadline = time.time() + 60
    while any(v.get("text") == "Previous versions" and v["type"] == "BackButton" for v in w.views()):
        if time.time() > deadline:
            fail("the viewer's bars did not hide within 60 s")
        time.sleep(0.2)
    w.click((WIDTH // 2, HEIGHT // 2))
    w.tap("Previous versions", type="BackButton")
    w.wait_title("Previous versions")

    # Revert: Cancel changes nothing; Revert puts the version back.
    before = snapshot(documents)
    w.tap("Revert", type="UIButton")
    w.find("About to revert")
    w.tap("Cancel", type="UIButton")
    w.still()
    if snapshot(documents) != before:
        fail("a cancelled revert changed the folder")
    w.tap("Revert", type="UIButton")
    w.find("About to revert")
    buttons = [v for v in w.views() if v["type"] == "UIButton" and v.get("text") == "Revert"]
    w.click((int(buttons[-1]["x"] + buttons[-1]["w"] / 2), int(buttons[-1]["y"] + buttons[-1]["h"] / 2)))
    deadline = time.time() + 60
    while texts(plan) != ["Text one two"]:
        if time.time() > deadline:
            fail("after the revert Plan.docx holds %r" % texts(plan))
        time.sleep(0.2)
    w.still()
    after = snapshot(documents)
    # Four rows: the former file first, the chosen version third.
    if after.get("._1_Plan.docx") != before["Plan.docx"]:
        fail("the former file is not kept as the newest version: %r" % sorted(after))
    if any(after.get("._%d_Plan.docx" % (n + 1)) != before["._%d_Plan.docx" % n] for n in (1, 2, 3)):
        fail("the older versions are not kept one place down")
    if after["Plan.docx"] != before["._2_Plan.docx"]:
        fail("Plan.docx is not the chosen version byte for byte")
    deadline = time.time() + 30
    while len(w.version_rows()) != 4:
        if time.time() > deadline:
            fail("the list shows %d rows after the revert" % len(w.version_rows()))
        time.sleep(0.2)

    # A file with no versions: an empty list, and Preview leads nowhere.
    w.tap("Info", type="BackButton")
    w.wait_title("Info")
    w.tap("Local Files", type="BackButton")
    w.wait_title("Local Files")
    open_versions(w, "Notes")
    if w.version_rows():
        fail("a file without versions lists %r" % [r["text"] for r in w.version_rows()])
    w.tap("Preview")
    time.sleep(1.0)
    w.still()
    if w.title() != "Previous versions":
        fail("Preview with nothing chosen opened %r" % w.title())
finally:
    w.close()
# ---- The pad: a PDF tapped in the popover shows in the detail pane --------
pad_root = os.path.join(WORK, "pad")
run([KELMO, "container", "init", pad_root])
manual = os.path.join(pad_root, "Documents", "Manual.pdf")
run([KELMO, "convert", os.path.join(documents, "._3_Plan.docx"), manual])
w = Window(pad_root, idiom="pad")
try:
    w.click(xvfb.PAD_OPEN_BUTTON)
    w.tap("Local Files")
    w.tap("Manual", type="UILabel")
    w.wait_title("Manual")
    time.sleep(1.0)
    w.still()
    viewers = [v for v in w.views() if v["type"] == "GenericFileView"]
    if not viewers or viewers[-1]["w"] < 700:
        fail("the pad shows no viewer across the pane: %r" % viewers)
    shot = os.path.join(WORK, "pad-viewer.png")
    subprocess.run(["import", "-display", w.display, "-window", "root", "-crop", "768x1024+0+0", "+repage", shot],
                   check=True)
    error = page_error(shot, manual, width=int(viewers[-1]["w"]))
    if error > 0.01:
        fail("the pane's page is not the PDF's as pdftocairo draws it (RMSE %.4f; %s)" % (error, shot))
    # Close empties the pane: its Open button is back.
    w.tap("Close")
    w.find("Open")
    if [v for v in w.views() if v["type"] == "GenericFileView"]:
        fail("the viewer stayed after Close")
finally:
    w.close()

print("ok: on the pad a PDF shows in the detail pane as pdftocairo draws it; three versions newest first at their stat times, the second previewed as its page, a cancelled revert "
      "left the folder, the confirmed one restored the version and kept the former file")
