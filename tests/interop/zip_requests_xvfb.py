"""zip_requests_xvfb.py OFFICE KELMO WORK: see zip_requests_xvfb.sh."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import docx  # noqa: E402

OFFICE, KELMO, WORK = sys.argv[1:4]
MANY = 5000
OWN, EDIT_FILE, TRANSFER_FILE = "org.kelmo.office.edit", "org.kelmo.container.edit-file", \
    "org.kelmo.container.transfer-file"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def files_of(folder):
    """Every regular file under folder with its digest."""
    out = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            out[os.path.relpath(path, folder)] = digest(path)
    return out


def make_archives(documents):
    """Returns {archive name: (the reference tree, the documented differences)}."""
    source = os.path.join(WORK, "source")
    for folder in ("Grüße/tief", "leer", "a/b"):
        os.makedirs(os.path.join(source, folder), exist_ok=True)
    contents = {"top.txt": b"top\n", "a/b/c.txt": b"deep " * 500, "Grüße/tief/straße.txt": "ünï\n".encode(),
                "a/empty.txt": b"", "bin.dat": bytes(range(256)) * 40}
    for name, data in contents.items():
        with open(os.path.join(source, name), "wb") as f:
            f.write(data)
    made = {}
    # Info-ZIP: deflated and stored (-0) in one archive set by file.
    subprocess.run(["zip", "-q", "-r", os.path.join(documents, "InfoZip.zip"), "."], cwd=source, check=True)
    subprocess.run(["zip", "-q", "-0", "-r", os.path.join(documents, "Stored.zip"), "."], cwd=source, check=True)
    for name in ("InfoZip.zip", "Stored.zip"):
        reference = os.path.join(WORK, "unzip-" + name)
        subprocess.run(["unzip", "-q", os.path.join(documents, name), "-d", reference], check=True)
        made[name] = (reference, "unzip -d")
    with zipfile.ZipFile(os.path.join(documents, "Python.zip"), "w") as z:
        for name, data in contents.items():
            z.writestr(name, data, zipfile.ZIP_DEFLATED if len(data) > 100 else zipfile.ZIP_STORED)
        z.writestr("leer/", b"")
    reference = os.path.join(WORK, "extractall-Python.zip")
    with zipfile.ZipFile(os.path.join(documents, "Python.zip")) as z:
        z.extractall(reference)
    made["Python.zip"] = (reference, "extractall")
    with zipfile.ZipFile(os.path.join(documents, "Photos.zip"), "w") as z:
        z.writestr("p.txt", b"not a picture")
    # The folder is the name up to its first "."; ".ZIP" counts as "zip".
    with zipfile.ZipFile(os.path.join(documents, "data.old.zip"), "w") as z:
        z.writestr("d.txt", b"old data")
    with zipfile.ZipFile(os.path.join(documents, "UPPER.ZIP"), "w") as z:
        z.writestr("u.txt", b"upper")
    # Many small files: each is written and synced on its own, so the
    # unpacking spans seconds behind the overlay.
    with zipfile.ZipFile(os.path.join(documents, "Many.zip"), "w") as z:
        for i in range(MANY):
            z.writestr("f/%04d.txt" % i, ("file %d\n" % i).encode() * 20, zipfile.ZIP_DEFLATED)
    return made


class Window:
    def __init__(self, display, env, tree, root):
        self.display, self.env, self.tree, self.root = display, env, tree, root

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
        subprocess.run(["xdotool", "type", "--delay", "40", text], env=self.env, check=True)
        time.sleep(0.3)
        self.still()

    def shows(self, text):
        return any(v.get("text", "").strip() == text for v in xvfb.shown_views(self.tree))

    def editing(self, name):
        """A document editor on show: its title (the file's name), or on
        the phone, where the editor's own buttons take the title's place,
        its Close at the top of the window."""
        return self.shows(name) or any(v.get("text", "").strip() == "Close" and v["y"] < 44
                                       for v in xvfb.shown_views(self.tree))

    def tap(self, text, timeout=60):
        try:
            self.click(xvfb.find_view(self.tree, text=text, timeout=timeout))
        except RuntimeError as error:
            self.shot("missing")
            fail(str(error))

    def tap_file(self, title):
        """The archive's row among rows of that title (a folder of the same
        name lists beside it): each is tried until the question shows."""
        question = "Do you want to decompress this file into a new folder?"
        rows = []
        for _ in range(12):
            rows = [v for v in xvfb.shown_views(self.tree) if v.get("text") == title and v.get("tag") == 100
                    and 44 <= v["y"] < 600]
            if rows:
                break
            # Further down the list: the wheel scrolls it.
            subprocess.run(["xdotool", "mousemove", "187", "400", "click", "5"], env=self.env, check=True)
            time.sleep(0.3)
            self.still()
        for v in rows:
            self.click((int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2)))
            if self.shows(question):
                return
            # A folder's screen was pushed: back to the list.
            self.tap("Back") if self.shows("Back") and not self.shows("Local Files") else self.tap("Local Files")
        self.shot("missing")
        fail("no row titled %s offers to decompress" % title)

    def shot(self, name):
        path = os.path.join(WORK, name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", "-crop", "375x667+0+0", path],
                       check=True)
        keep = os.environ.get("KELMO_SCREENSHOT_DIR")
        if keep:
            shutil.copyfile(path, os.path.join(keep, "zip-requests-" + name + ".png"))

    def wait_for(self, test, what, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if test():
                return
            time.sleep(0.2)
        self.shot("timeout")
        fail("timed out waiting for " + what)


def request(root, *args, replies=1, timeout=30):
    return subprocess.Popen([KELMO, "container", "request", root, "--timeout", str(timeout), "--replies",
                             str(replies)] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def answer(process):
    out, err = process.communicate(timeout=120)
    if process.returncode != 0:
        fail("kelmo container request failed: " + err.strip())
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def zip_round(w, made):
    documents = os.path.join(w.root, "Documents")
    w.tap("Local Files")
    for name in sorted(made) + ["Photos.zip", "Photos.zip", "data.old.zip", "UPPER.ZIP"]:
        stem = name[:-4]
        before = set(os.listdir(documents))
        w.tap_file(stem)
        w.tap("Yes")
        w.wait_for(lambda: set(os.listdir(documents)) - before, "the folder of " + name)
        w.still()
        if name in made:
            reference, reader = made[name]
            wanted = {path: sha for path, sha in files_of(reference).items()
                      if not (sha == hashlib.sha256(b"").hexdigest() and path.endswith("empty.txt"))}
            got = files_of(os.path.join(documents, stem))
            if got != wanted:
                fail("%s unpacked to %s, %s gives %s" % (name, sorted(got), reader, sorted(wanted)))
            # The documented differences: an empty stored file and folder
            # entries ("leer/") make nothing.
            if os.path.exists(os.path.join(documents, stem, "a", "empty.txt")):
                fail(name + ": the empty file was made")
            if os.path.exists(os.path.join(documents, stem, "leer")):
                fail(name + ": the folder entry leer/ was made")
            print("%s: %d files as %s gives them (the empty file and the folder leer/ left out)" %
                  (name, len(got), reader))
    w.shot("unpacked")
    overlay_round(w)
    for folder in ("Photos", "Photos 2"):
        if not os.path.isfile(os.path.join(documents, folder, "p.txt")):
            fail("no %s/p.txt after unpacking Photos.zip twice" % folder)
    if not w.shows("Photos 2"):
        fail("the list does not show Photos 2")
    for folder, name in (("data", "d.txt"), ("UPPER", "u.txt")):
        if not os.path.isfile(os.path.join(documents, folder, name)):
            fail("no %s/%s" % (folder, name))


def bar_fill(image):
    """How many pixels of the overlay's progress bar row are its tint (the
    bar grows with the fraction)."""
    width, height = image.size
    best = 0
    for y in range(height // 2 - 10, height // 2 + 30):
        row = [image.getpixel((x, y)) for x in range(width)]
        best = max(best, sum(1 for r, g, b in row if b > 180 and r < 80))
    return best


def overlay_round(w):
    """Many.zip's unpacking: the overlay covers the window and its bar moves
    on while the worker writes, so the main loop keeps turning."""
    from PIL import Image
    documents = os.path.join(w.root, "Documents")
    w.tap_file("Many")
    w.tap("Yes")
    started = time.time()
    shots = []
    while time.time() - started < 120:
        views = xvfb.shown_views(w.tree)
        if not any(v.get("text") == "Unzipping file ..." for v in views):
            if shots or os.path.isdir(os.path.join(documents, "Many", "f")) and \
                    len(os.listdir(os.path.join(documents, "Many", "f"))) == MANY:
                break
        path = os.path.join(WORK, "overlay-%d.png" % len(shots))
        subprocess.run(["import", "-display", w.display, "-window", "root", "-crop", "375x667+0+0", path],
                       check=True)
        shots.append((time.time() - started, bar_fill(Image.open(path).convert("RGB")), path))
        time.sleep(0.5)
    elapsed = time.time() - started
    w.wait_for(lambda: os.path.isdir(os.path.join(documents, "Many", "f")) and
               len(os.listdir(os.path.join(documents, "Many", "f"))) == MANY, "Many.zip's %d files" % MANY)
    fills = [fill for _, fill, _ in shots]
    print("Many.zip: %d files in about %.1f s; the bar's fill at each half second: %s" % (MANY, elapsed, fills))
    keep = os.environ.get("KELMO_SCREENSHOT_DIR")
    if keep and shots:
        shutil.copyfile(shots[len(shots) // 2][2], os.path.join(keep, "zip-requests-overlay.png"))
    if len(shots) < 3:
        fail("Many.zip unpacked in %.1f s: too fast to watch the overlay (make MANY larger)" % elapsed)
    if not any(b > a for a, b in zip(fills, fills[1:])):
        fail("the overlay's bar never moved during %.1f s of unpacking: %s" % (elapsed, fills))


def requests_round(w):
    root = w.root
    inbox = os.path.join(root, "Inbox")
    letter = docx.Document()
    letter.add_paragraph("Dear reader")
    letter.save(os.path.join(inbox, "Letter.docx"))
    shutil.copyfile(os.path.join(inbox, "Letter.docx"), os.path.join(inbox, "Second.docx"))
    with open(os.path.join(inbox, "Scan.pdf"), "wb") as f:
        f.write(b"%PDF-1.4\n%%EOF\n")
    # Immediate replies first: none of them opens anything.
    for args, wanted in (
            (["--service", EDIT_FILE, "--method", "editFile", "--attach", "/Inbox/Letter.docx", "--attach",
              "/Inbox/Second.docx"], {"domain": EDIT_FILE, "code": 2}),
            (["--service", TRANSFER_FILE, "--method", "transferFile", "--attach", "/Inbox/Letter.docx", "--attach",
              "/Inbox/Second.docx"], None),
            (["--service", EDIT_FILE, "--method", "editFile", "--attach", "/Inbox/Scan.pdf"],
             {"domain": EDIT_FILE, "code": 1})):
        got = answer(request(root, *args))
        if len(got) != 1 or got[0]["parameters"] != wanted:
            fail("%s answered %s, not %s" % (" ".join(args), got, wanted))
        if w.editing("Letter.docx") or w.shows("Scan.pdf"):
            fail(" ".join(args) + " opened something")
    print("edit-file with two attachments: code 2; transfer-file with two: success; a PDF: code 1")
    # A request the app does not answer (its own service at another
    # version): the client gives up at its timeout and says so.
    silent = request(root, "--service", OWN, "--version", "2.0.0.0", "--method", "edit", "--attach",
                     "/Inbox/Letter.docx", timeout=2)
    out, err = silent.communicate(timeout=60)
    if silent.returncode != 1 or "no reply within 2 s" not in err or out.strip():
        fail("an unanswered request ended %d with %r %r" % (silent.returncode, out, err))
    if w.editing("Letter.docx"):
        fail("the own service at version 2.0.0.0 opened the file")

    # The own service's "edit": the editor opens on the Inbox file; typed
    # into and saved, the requester gets the file back.
    client = request(root, "--service", OWN, "--method", "edit", "--attach", "/Inbox/Letter.docx", timeout=120)
    w.wait_for(lambda: w.editing("Letter.docx"), "the editor of Letter.docx")
    w.still()
    w.shot("edit-request")
    w.type_text("Typed back ")
    w.key("ctrl+s")
    if w.shows("Save"):
        w.tap("Save")
    got = answer(client)
    if len(got) != 1 or got[0]["parameters"] not in (None, {}) or len(got[0]["attachments"]) != 1:
        fail("the save-back reply is %s" % got)
    returned = os.path.join(root, got[0]["attachments"][0]["path"].lstrip("/"))
    text = "\n".join(p.text for p in docx.Document(returned).paragraphs)
    if "Typed back" not in text or "Dear reader" not in text:
        fail("the returned file reads %r" % text)
    print("edit: the save-back reply's attachment reads %r" % text)
    w.key("ctrl+w")
    if w.shows("Don't Save"):
        w.tap("Don't Save")

    # "new": the file made directly in Documents under its last name.
    client = request(root, "--service", OWN, "--method", "new", "--param", "Reports/Memo.docx", replies=0)
    answer(client)
    memo = os.path.join(root, "Documents", "Memo.docx")
    w.wait_for(lambda: os.path.exists(memo), "/Documents/Memo.docx")
    w.wait_for(lambda: w.editing("Memo.docx"), "the editor of Memo.docx")
    w.shot("new-request")
    if os.path.exists(os.path.join(root, "Documents", "Reports")):
        fail("a Reports folder was made")
    made = docx.Document(memo)
    if any(p.text for p in made.paragraphs):
        fail("the new document is not empty")
    # The settings' paper: A5 (5.83 by 8.27 inches), set before the start.
    section = made.sections[0]
    if abs(section.page_width.pt - 5.83 * 72) > 1 or abs(section.page_height.pt - 8.27 * 72) > 1:
        fail("the new document's page is %.1f x %.1f pt, not the settings' A5" %
             (section.page_width.pt, section.page_height.pt))
    print("new: /Documents/Memo.docx, empty, on the settings' A5 (%.0f x %.0f pt)" %
          (section.page_width.pt, section.page_height.pt))


def session(root, steps):
    """Runs the app over root under a private Xvfb, hands steps the window,
    then ends it as the window's close does (SIGTERM); fails on a memory
    error or a status other than 0."""
    server, display = xvfb.start_xvfb(screen="800x800x24")
    tree = os.path.join(WORK, "views.jsonl")
    if os.path.exists(tree):
        os.remove(tree)
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    office = subprocess.Popen([OFFICE, "--container", root], env=env, stderr=subprocess.PIPE)
    errors = b""
    try:
        xvfb.find_view(tree, text="Local Files", timeout=120)
        w = Window(display, env, tree, root)
        w.still()
        steps(w)
    finally:
        office.terminate()
        try:
            _, errors = office.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            office.kill()
            _, errors = office.communicate()
        server.kill()
    if b"ERROR: AddressSanitizer" in errors or b"runtime error:" in errors:
        fail("the app reported a memory error:\n" + errors.decode(errors="replace")[-3000:])
    if office.returncode != 0:
        fail("the app ended with status %d:\n%s" % (office.returncode, errors.decode(errors="replace")[-2000:]))


def closed_mid_unpacking(w):
    """The window closed while a worker unpacks: the program waits for it
    and ends cleanly, the archive's folder whole."""
    w.tap("Local Files")
    w.tap_file("Late")
    w.tap("Yes")
    xvfb.find_view(w.tree, text="Unzipping file ...", timeout=60)


def main():
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    # New documents on A5 (the paper setting's 3).
    subprocess.run([KELMO, "container", "set", root, "newDocumentPaperSize", "i", "3"], check=True,
                   capture_output=True)
    made = make_archives(os.path.join(root, "Documents"))

    def rounds(w):
        zip_round(w, made)
        requests_round(w)
    session(root, rounds)
    shutil.copyfile(os.path.join(root, "Documents", "Many.zip"), os.path.join(root, "Documents", "Late.zip"))
    session(root, closed_mid_unpacking)
    late = os.path.join(root, "Documents", "Late", "f")
    written = len(os.listdir(late)) if os.path.isdir(late) else 0
    if written != MANY:
        fail("closed mid-unpacking: %d of %d files, the worker did not finish" % (written, MANY))
    print("closed mid-unpacking: the program waited for its worker (all %d files) and ended with status 0" % MANY)
    print("ok")


main()
