"""save_as_xvfb.py OFFICE KELMO CORPUS WORK: see save_as_xvfb.sh."""
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402

import docx  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SAMPLE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
# Any other Word file: the one the overwrite question protects.
TAKEN_SAMPLE = sorted(glob.glob(os.path.join(CORPUS, "**", "*.doc"), recursive=True))
TYPED = "Hello "
GOLDEN = os.path.join(HERE, "..", "App", "EditorBase", "golden")
# The form's bar lets the screen below show faintly through; the harness's
# editor has no bar there.
BAR = 44
# The pad's form sheet, centred in the window (around it the window dims
# the editor, the harness an empty one).
SHEET = (540, 620)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def antiword_words(path):
    text = subprocess.run(["antiword", path], capture_output=True, text=True, errors="replace", timeout=60).stdout
    return " ".join(text.split())


def check_doc(path, what):
    """antiword reads the typed text first and every word of the original's
    paragraphs (python-docx leaves hyperlinks' runs out of a paragraph's
    text, antiword keeps them: words, not whole lines)."""
    words = antiword_words(path)
    before = [p.text for p in docx.Document(SAMPLE).paragraphs if p.text.strip()]
    if not words.startswith(TYPED.strip()) or (TYPED + before[0]).split()[1] not in words:
        fail("%s: antiword reads %r, not the typed %r before %r" % (what, words[:80], TYPED, before[0]))
    known = set(words.split())
    for paragraph in before[1:]:
        lost = [w for w in paragraph.split() if w not in known]
        if lost:
            fail("%s: antiword lost %r of %r" % (what, lost, paragraph[:60]))


def libreoffice_words(path):
    """LibreOffice's text export of a file, as words (None without soffice)."""
    if not shutil.which("soffice"):
        return None
    out = os.path.join(WORK, "lo-" + os.path.basename(path))
    profile = "file://" + os.path.join(WORK, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "txt:Text",
                    "--outdir", out, path], check=True, capture_output=True, timeout=300)
    name = os.path.splitext(os.path.basename(path))[0] + ".txt"
    with open(os.path.join(out, name), encoding="utf-8-sig", errors="replace") as f:
        return " ".join(f.read().split())


def pdf_pages(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=60).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+(.*)$", info, re.M).group(1).strip()
    texts = []
    for page in range(1, pages + 1):
        texts.append(" ".join(subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), path, "-"],
                                             capture_output=True, text=True, timeout=60).stdout.split()))
    return pages, size, texts


class Window:
    """kelmo-office on a container under its own Xvfb, clicked through the
    views its window lists."""

    def __init__(self, root, idiom, name):
        self.root = root
        self.idiom = idiom
        self.tree = os.path.join(WORK, name + "-views.jsonl")
        self.server, self.display = xvfb.start_xvfb("1280x1100x24")
        self.env = dict(os.environ, DISPLAY=self.display, KELMO_VIEW_TREE=self.tree)
        # stderr to a file: an unread pipe fills and stops the program.
        self.log = os.path.join(WORK, name + "-stderr.txt")
        with open(self.log, "wb") as log:
            self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True,
                       capture_output=True, timeout=60)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True, timeout=30)

    def tap(self, text, kind=None):
        """Clicks the view showing the text once the screen stopped moving
        (a pushed screen slides in: its views are not yet where they stay)."""
        xvfb.wait_still(self.display, interval=0.25)
        x, y = xvfb.find_view(self.tree, text, kind)
        self.xdo("mousemove", str(x), str(y), "click", "1")

    def shown(self, text, kind=None, timeout=60):
        xvfb.find_view(self.tree, text, kind, timeout=timeout)

    def gone(self, text, timeout=30):
        deadline = time.time() + timeout
        while any(v.get("text") == text for v in xvfb.shown_views(self.tree)):
            if time.time() > deadline:
                subprocess.run(["import", "-display", self.display, "-window", "root", os.path.join(WORK, "failed.png")])
                fail("%s: %r still shows" % (self.idiom, text))
            time.sleep(0.1)

    def editor(self, title, timeout=60):
        """The document editor on show, on the file titled so. On the phone
        the editor's own buttons take the bar's title place: there it is
        its Close at the top with no form over it (the file is checked on
        the disk by the caller)."""
        if self.idiom == "pad":
            self.titled(title, timeout)
            return
        deadline = time.time() + timeout
        while time.time() < deadline:
            views = xvfb.shown_views(self.tree)
            if any(v.get("text") == "Close" and v["y"] < 44 for v in views) and not any(
                    v["type"] == "UITextField" or v.get("text") in ("Save As", "File Exists") for v in views):
                xvfb.wait_still(self.display, interval=0.25)
                return
            time.sleep(0.1)
        subprocess.run(["import", "-display", self.display, "-window", "root", os.path.join(WORK, "failed.png")])
        fail("%s: the editor of %r is not on show; the window shows %s" % (
            self.idiom, title, sorted({v.get("text") for v in xvfb.shown_views(self.tree) if v.get("text")})))

    def titled(self, title, timeout=60, must=True):
        """Waits for a navigation bar's title (a label near a bar's top:
        the window's, or on the pad the form sheet's)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(v.get("text") == title and v["type"] == "UILabel" and 40 <= v["h"] <= 44
                   and (v["y"] < 10 or self.idiom == "pad") for v in xvfb.shown_views(self.tree)):
                xvfb.wait_still(self.display, interval=0.25)
                return True
            time.sleep(0.1)
        if not must:
            return False
        subprocess.run(["import", "-display", self.display, "-window", "root", os.path.join(WORK, "failed.png")])
        fail("%s: no screen titled %r; the window shows %s" % (
            self.idiom, title, sorted({v.get("text") for v in xvfb.shown_views(self.tree) if v.get("text")})))

    def name_field(self):
        fields = [v for v in xvfb.shown_views(self.tree) if v["type"] == "UITextField"]
        return fields[-1].get("text") if fields else None

    def matches_golden(self, golden):
        """The window as it shows now against the harness's golden of the
        same screen: below the bar within 24 a channel but for a caret's
        pixels, the bar within 48."""
        geometry = dict(line.split("=", 1) for line in subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "Kelmo", "getwindowgeometry", "--shell"],
            env=self.env, check=True, capture_output=True, text=True).stdout.split())
        shot = os.path.join(WORK, self.idiom + "-form.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", shot], check=True)
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            shutil.copyfile(shot, os.path.join(keep, os.path.basename(shot)))
        expected = Image.open(os.path.join(GOLDEN, golden)).convert("RGB")
        width, height = expected.size
        left, top = int(geometry["X"]), int(geometry["Y"])
        if (int(geometry["WIDTH"]), int(geometry["HEIGHT"])) != (width, height):
            fail("%s: the window is %sx%s, the golden %dx%d" % (self.idiom, geometry["WIDTH"], geometry["HEIGHT"],
                                                              width, height))
        window = Image.open(shot).convert("RGB").crop((left, top, left + width, top + height))
        if self.idiom == "pad":
            x, y = (width - SHEET[0]) // 2, (height - SHEET[1]) // 2
            box = (x, y, x + SHEET[0], y + SHEET[1])
            window, expected = window.crop(box), expected.crop(box)
            width, height = SHEET
        difference = ImageChops.difference(window, expected)
        bar = [max(p) for p in difference.crop((0, 0, width, BAR)).getdata()]
        body = [max(p) for p in difference.crop((0, BAR, width, height)).getdata()]
        if max(bar) > 48 or sum(1 for d in body if d > 24) > 60:
            difference.save(os.path.join(WORK, self.idiom + "-form-diff.png"))
            fail("%s: the form differs from the golden %s (bar up to %d, %d pixels below it; box %r)"
                 % (self.idiom, golden, max(bar), sum(1 for d in body if d > 24), difference.getbbox()))

    def save_as(self, name, format_label=None, folder=None, golden=None):
        """Control+Shift+S, then the name (the field has the keys: the old
        name replaced whole), a format and a folder, and Save; with a
        golden, the form as it first shows is compared with it."""
        # An editor reopened on its new file takes the keys once it has
        # slid in: a key sent while the old one leaves is lost.
        for _ in range(3):
            xvfb.wait_still(self.display, interval=0.5)
            self.xdo("key", "ctrl+shift+s")
            if self.titled("Save As", timeout=15, must=False):
                break
        self.titled("Save As")
        if golden:
            self.shown("Plan", "UITextField", timeout=5)
            xvfb.wait_still(self.display, interval=0.5)
            self.matches_golden(golden)
        self.xdo("key", "ctrl+a")
        self.xdo("type", "--delay", "40", name)
        if format_label:
            current = [v["text"] for v in xvfb.shown_views(self.tree)
                       if v["type"] == "UILabel" and v.get("text", "").endswith(")") and "(." in v.get("text", "")]
            self.tap(current[-1] if current else "PDF")
            self.titled("Export Format")
            self.tap(format_label)
            self.titled("Save As")
        if folder:
            self.tap("Documents")
            self.shown("  " + folder, "UILabel")
            self.tap("  " + folder)
            self.titled("Save As")
        self.shown(name, "UITextField", timeout=5)
        self.tap("Save", "UIBarItemView")

    def finish(self):
        self.office.kill()
        self.office.wait()
        self.server.kill()
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()


def wait_file(path, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path):
            return True
        time.sleep(0.1)
    return False


def make_root(name):
    root = os.path.join(WORK, name)
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    documents = os.path.join(root, "Documents")
    shutil.copyfile(SAMPLE, os.path.join(documents, "Plan.docx"))
    os.makedirs(os.path.join(documents, "Work"))
    return root, documents


def open_plan(window):
    if window.idiom == "pad":
        # The pad shows the browser in a popover from the detail pane's Open.
        window.tap("Open")
    window.tap("Local Files")
    window.tap("Plan", "UILabel")
    window.editor("Plan")
    # The editor takes the keys once it has slid in and loaded.
    xvfb.wait_still(window.display, interval=0.5)
    window.xdo("type", "--delay", "40", TYPED)
    xvfb.wait_still(window.display, interval=0.25)


def printing(window, root):
    """The container's printing policy read live: 0 says "Feature
    disabled"; 2 hands the document with its unsaved edit to the secure
    print stand-in and leaves it unsaved."""
    config = [KELMO, "container", "config", root, "set"]
    subprocess.run(config + ["allowPrinting=0"], check=True, capture_output=True)
    time.sleep(1.0)  # the policy file is re-read when it changes
    window.xdo("key", "ctrl+p")
    window.shown("Feature disabled", timeout=30)
    window.shown("Printing has been disabled by your administrator.", timeout=5)
    window.tap("OK")
    window.gone("Feature disabled")
    subprocess.run(config + ["allowPrinting=2"], check=True, capture_output=True)
    time.sleep(1.0)
    window.xdo("key", "ctrl+p")
    jobs = os.path.join(root, "Outbox", "print")
    deadline = time.time() + 60
    printed = []
    while time.time() < deadline and not printed:
        printed = [p for p in glob.glob(os.path.join(jobs, "*.bin")) if os.path.exists(p[:-4] + ".json")]
        time.sleep(0.2)
    if not printed:
        subprocess.run(["import", "-display", window.display, "-window", "root", os.path.join(WORK, "failed.png")])
        fail("policy 2: no print job in Outbox/print (%s)" % (os.listdir(jobs) if os.path.isdir(jobs) else "none"))
    listed = subprocess.run([KELMO, "container", "outbox", root, "--json"], capture_output=True, text=True,
                            check=True).stdout
    if os.path.basename(printed[0]) not in listed:
        fail("kelmo container outbox does not list the job %s: %s" % (printed[0], listed[:300]))
    first = [p.text for p in docx.Document(printed[0]).paragraphs if p.text.strip()][0]
    if not first.startswith(TYPED):
        fail("policy 2: the printed copy begins %r, not with the unsaved %r" % (first[:40], TYPED))
    # Still unsaved: closing asks.
    xvfb.wait_still(window.display, interval=0.25)
    window.xdo("key", "ctrl+w")
    window.shown("Save changes to this document?", timeout=30)
    window.tap("Cancel")
    window.editor("Plan")


def phone_round():
    root, documents = make_root("phone")
    plan = os.path.join(documents, "Plan.docx")
    taken = os.path.join(documents, "Work", "Taken.doc")
    shutil.copyfile(TAKEN_SAMPLE[0], taken)
    original, taken_before = digest(plan), digest(taken)
    window = Window(root, "phone", "phone")
    try:
        open_plan(window)
        printing(window, root)
        window.save_as("Plan 2", "Document, older format (.doc)", "Work", golden="save-as-form-phone.png")
        saved = os.path.join(documents, "Work", "Plan 2.doc")
        wait_file(saved)
        window.editor("Plan 2")  # the editor again, on the new file
        if window.name_field() is not None:
            fail("the form's name field still shows after Save")
        # Onto an existing name: No leaves it, Yes writes it.
        window.save_as("Taken")
        window.shown("File Exists", timeout=30)
        window.shown("A file with this name already exists. Do you want to replace it?", timeout=5)
        window.tap("No")
        window.editor("Plan 2")
        if digest(taken) != taken_before:
            fail("No to the overwrite question changed Taken.doc")
        window.save_as("Taken")
        window.shown("File Exists", timeout=30)
        window.tap("Yes")
        deadline = time.time() + 60
        while digest(taken) == taken_before and time.time() < deadline:
            time.sleep(0.1)
        window.editor("Taken")
        check_doc(taken, "the overwritten Taken.doc")
        # PDF: the viewer of the new kind shows it.
        window.save_as("Plan PDF", "PDF")
        exported = os.path.join(documents, "Work", "Plan PDF.pdf")
        wait_file(exported)
        window.titled("Plan PDF")
    finally:
        errors = window.finish()
    if not os.path.exists(saved):
        fail("no Documents/Work/Plan 2.doc after Save As: %s; stderr %s" % (os.listdir(documents), errors[-400:]))
    if digest(plan) != original:
        fail("Save As changed Plan.docx")
    check_doc(saved, "Plan 2.doc")
    # LibreOffice reads the same words as antiword.
    lo = libreoffice_words(saved)
    if lo is not None and lo.split() != antiword_words(saved).split():
        theirs, ours = lo.split(), antiword_words(saved).split()
        lost = [w for w in ours if w not in set(theirs)]
        if lost or not lo.startswith(TYPED.strip()):
            fail("LibreOffice reads Plan 2.doc as %r; antiword's words missing: %r" % (lo[:120], lost[:10]))
    reference = os.path.join(WORK, "reference.pdf")
    subprocess.run([KELMO, "convert", taken, reference], check=True, capture_output=True, timeout=300)
    ours, theirs = pdf_pages(exported), pdf_pages(reference)
    if ours[:2] != theirs[:2]:
        fail("the exported PDF has %d pages of %s, kelmo convert %d of %s" % (ours[0], ours[1], theirs[0], theirs[1]))
    for page, (a, b) in enumerate(zip(ours[2], theirs[2]), start=1):
        if a != b:
            fail("page %d of the exported PDF reads %r, kelmo convert's %r" % (page, a[:80], b[:80]))
    if subprocess.run(["qpdf", "--check", exported], capture_output=True).returncode not in (0, 3):
        fail("qpdf --check refuses the exported PDF")
    print("phone: printing policies 0 and 2, Save As to Work/Plan 2.doc, the overwrite question, PDF of %d pages"
          % ours[0])


def pad_round():
    root, documents = make_root("pad")
    plan = os.path.join(documents, "Plan.docx")
    original = digest(plan)
    window = Window(root, "pad", "pad")
    try:
        open_plan(window)
        window.save_as("Plan 2", "Document, older format (.doc)", "Work", golden="save-as-form-pad.png")
        saved = os.path.join(documents, "Work", "Plan 2.doc")
        wait_file(saved)
        window.titled("Plan 2")
        # A new untitled document saved under a name is that file from then
        # on: its title, a Control+S that writes without asking, a close
        # that asks nothing.
        window.tap("Close")
        window.shown("Create New", "UILabel")
        window.tap("W")
        window.titled("Untitled")
        window.xdo("type", "--delay", "40", TYPED)
        window.save_as("Letter")
        letter = os.path.join(documents, "Letter.docx")
        if not wait_file(letter):
            fail("pad: no Documents/Letter.docx after Save As: %s" % os.listdir(documents))
        window.titled("Letter")
        window.gone("Untitled")
        first = digest(letter)
        window.xdo("type", "--delay", "40", "again ")
        xvfb.wait_still(window.display, interval=0.25)
        window.xdo("key", "ctrl+s")
        deadline = time.time() + 30
        while digest(letter) == first and time.time() < deadline:
            if any(v.get("text") in ("Save As", "File Exists") for v in xvfb.shown_views(window.tree)):
                fail("pad: Control+S after the Save As asked again")
            time.sleep(0.1)
        if digest(letter) == first:
            fail("pad: Control+S after the Save As wrote nothing")
        window.titled("Letter")
        window.tap("Close")
        deadline = time.time() + 30
        while not any(v.get("text") in ("Create New", "Save changes to this document?")
                      for v in xvfb.shown_views(window.tree)):
            if time.time() > deadline:
                fail("pad: Close left the saved document open")
            time.sleep(0.1)
        if any(v.get("text") == "Save changes to this document?" for v in xvfb.shown_views(window.tree)):
            fail("pad: closing the saved document asked to save it")
    finally:
        errors = window.finish()
    if not os.path.exists(saved):
        fail("pad: no Documents/Work/Plan 2.doc after Save As: %s; stderr %s" % (os.listdir(documents), errors[-400:]))
    if digest(plan) != original:
        fail("pad: Save As changed Plan.docx")
    check_doc(saved, "pad: Plan 2.doc")
    letter_text = " ".join(p.text for p in docx.Document(letter).paragraphs)
    if TYPED.strip() not in letter_text or "again" not in letter_text:
        fail("pad: Letter.docx lacks the text typed before each save: %r" % letter_text[:80])
    print("pad: Save As to Work/Plan 2.doc; a new document saved as Letter, then Control+S")


if not TAKEN_SAMPLE:
    print("SKIP: the corpus has no .doc")
    sys.exit(77)
phone_round()
pad_round()
