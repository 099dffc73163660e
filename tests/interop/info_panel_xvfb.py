"""info_panel_xvfb.py OFFICE KELMO CORPUS WORK: see info_panel_xvfb.sh."""
import hashlib
import io
import os
import shutil
import subprocess
import sys
import time
from email import policy
from email.parser import BytesParser

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import xvfb  # noqa: E402
import libreoffice  # noqa: E402

import msoffcrypto  # noqa: E402
import xlrd  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
DOC = os.path.join(CORPUS, "poi", "document", "Bug28627.doc")
XLS = os.path.join(CORPUS, "poi", "hpsf", "TestUnicode.xls")
# Words of the body only (the DOC's title, in its summary streams, holds
# others: RC4 leaves those streams readable, as the format has it).
DOC_WORD, XLS_WORD = b"paragraph", b"berschriften"
PASSWORD = "s3cret"
failures = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def antiword(path):
    out = subprocess.run(["antiword", path], capture_output=True, timeout=60)
    return " ".join(out.stdout.decode(errors="replace").split()) if out.returncode == 0 else None


def cells(path):
    book = xlrd.open_workbook(path)
    return [[sheet.row_values(r) for r in range(sheet.nrows)] for sheet in book.sheets()]


def decrypted(path, password):
    with open(path, "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        if not office.is_encrypted():
            return None
        office.load_key(password=password)
        out = io.BytesIO()
        office.decrypt(out)
    target = path + ".plain"
    with open(target, "wb") as g:
        g.write(out.getvalue())
    return target


def holding(root, word):
    """Files under the container root whose bytes hold the word: grep -r
    for its 8-bit form, a walk for its UTF-16 form (grep takes no NUL)."""
    out = subprocess.run(["grep", "-rlaF", word.decode(), root], capture_output=True)
    found = out.stdout.decode().split()
    wide = word.decode().encode("utf-16-le")
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            try:
                with open(path, "rb") as f:
                    if wide in f.read():
                        found.append(path)
            except OSError:
                pass
    return sorted(set(found))


root = os.path.join(WORK, "root")
subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
documents = os.path.join(root, "Documents")
report = os.path.join(documents, "report.doc")
budget = os.path.join(documents, "Budget.xls")
shutil.copyfile(DOC, report)
shutil.copyfile(XLS, budget)
original_text, original_cells = antiword(report), cells(budget)
tree = os.path.join(WORK, "views.jsonl")
server, display = xvfb.start_xvfb("1280x1100x24")
env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
office = subprocess.Popen([OFFICE, "--container", root, "--idiom", "phone"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE)


def xdo(*arguments):
    subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=30)


def click(x, y):
    xdo("mousemove", str(x), str(y), "click", "1")


def tap(text, kind=None):
    xvfb.wait_still(display, interval=0.25)
    x, y = xvfb.find_view(tree, text, kind)
    click(x, y)


def titled(title, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if any(v.get("text") == title and v["type"] == "UILabel" and v["y"] < 10 for v in xvfb.shown_views(tree)):
            xvfb.wait_still(display, interval=0.25)
            return
        time.sleep(0.1)
    fail("no screen titled %r; the window shows %s" % (title, sorted({v.get("text") for v in xvfb.shown_views(tree)
                                                                       if v.get("text")})))


def shows(text, timeout=30):
    xvfb.find_view(tree, text, timeout=timeout)
    xvfb.wait_still(display, interval=0.25)


def detail_button(name):
    """The detail button of the row whose title is name: at the right end
    of the row's cell."""
    xvfb.wait_still(display, interval=0.25)
    x, y = xvfb.find_view(tree, name, "UILabel")
    rows = [v for v in xvfb.shown_views(tree) if v["type"].endswith("Cell") and v["y"] <= y <= v["y"] + v["h"]]
    if not rows:
        fail("no cell under the row %r" % name)
    cell = rows[-1]
    click(int(cell["x"] + cell["w"] - 25), y)


def answer(text):
    """Types into the alert card's field and presses Return (its OK)."""
    xvfb.wait_still(display, interval=0.25)
    if text:
        xdo("type", "--delay", "30", text)
    xdo("key", "Return")


def changed(path, before, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and digest(path) != before:
            xvfb.wait_still(display, interval=0.25)
            return True
        time.sleep(0.1)
    return False


def back():
    """The navigation bar's back item (the bar's leftmost item)."""
    xvfb.wait_still(display, interval=0.25)
    items = [v for v in xvfb.shown_views(tree) if v["type"] == "BackButton" and v["y"] < 44]
    if not items:
        fail("no back item in the navigation bar")
    v = min(items, key=lambda v: v["x"])
    click(int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))


def set_password(old, new, confirm):
    tap("Set Password", "UIButton")
    if old is not None:
        shows("Enter the file's current password.")
        answer(old)
    shows("Enter a new password for the file. Leave it empty to remove the password.")
    answer(new)
    shows("Enter the new password again.")
    answer(confirm)


try:
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True,
                   capture_output=True, timeout=60)
    tap("Local Files")
    for path, shown in ((report, "report"), (budget, "Budget")):
        detail_button(shown)
        titled("Info")
        if os.environ.get("KELMO_KEEP_WORK"):
            subprocess.run(["import", "-display", display, "-window", "root", "-crop", "375x667+0+0",
                            os.path.join(WORK, shown + "-info.png")], timeout=60)
        before = digest(path)
        # A mismatched confirmation saves nothing.
        set_password(None, PASSWORD, PASSWORD + "x")
        shows("Passwords do not match")
        xdo("key", "Return")
        time.sleep(0.5)
        if digest(path) != before:
            failures.append("%s: a mismatched confirmation changed the file" % shown)
        set_password(None, PASSWORD, PASSWORD)
        if not changed(path, before):
            fail("%s: Set Password wrote nothing" % shown)
        protected = path + ".protected"
        shutil.copyfile(path, protected)
        word = DOC_WORD if path == report else XLS_WORD
        left = holding(root, word)
        if left:
            failures.append("%s: plain text left in the container: %s" % (shown, left))
        # Again with the old password and an empty new one: plain again.
        before = digest(path)
        set_password(PASSWORD, "", "")
        if not changed(path, before):
            fail("%s: taking the password off wrote nothing" % shown)
        shutil.copyfile(path, path + ".open")
        back()
        titled("Local Files")
finally:
    office.kill()
    errors = office.communicate()[1].decode(errors="replace")
    server.kill()
if "ERROR: AddressSanitizer" in errors or "runtime error:" in errors:
    fail("the app reported a memory error:\n" + errors[-3000:])

for path, shown in ((report, "report"), (budget, "Budget")):
    protected = path + ".protected"
    plain = decrypted(protected, PASSWORD)
    if not plain:
        failures.append("%s: msoffcrypto-tool finds the protected file not encrypted" % shown)
        continue
    if path == report:
        text = antiword(plain)
        if text != original_text:
            failures.append("antiword reads the decrypted DOC as %r, not %r" % ((text or "")[:80], original_text[:80]))
        if antiword(path + ".open") != original_text:
            failures.append("antiword does not read the DOC with its password taken off")
    else:
        if cells(plain) != original_cells:
            failures.append("xlrd reads the decrypted XLS as %r, not %r" % (cells(plain), original_cells))
        if cells(path + ".open") != original_cells:
            failures.append("xlrd does not read the XLS with its password taken off")
    print("%s: protected with %r, msoffcrypto-tool decrypts it, the reader reads the original" % (shown, PASSWORD))

# LibreOffice opens both protected files with the password.
if libreoffice.available(uno=True):
    import uno  # noqa: F401
    with libreoffice.Session(timeout=240) as lo:
        for path in (report, budget):
            doc = lo.load(path + ".protected", Password=PASSWORD)
            if doc is None:
                failures.append("LibreOffice does not open %s with the password" % os.path.basename(path))
                continue
            if path == report:
                text = " ".join(doc.getText().getString().split())
                if DOC_WORD.decode() not in text:
                    failures.append("LibreOffice reads the protected DOC as %r" % text[:80])
            else:
                value = doc.getSheets().getByIndex(0).getCellByPosition(0, 0).getString()
                if value != original_cells[0][0][0]:
                    failures.append("LibreOffice reads the protected XLS's A1 as %r" % value)
            doc.close(True)
    print("LibreOffice opens both protected files with the password over UNO")
else:
    print("note: LibreOffice with UNO is absent: the protected files were not opened in it")

if failures:
    fail("; ".join(failures))
print("Set Password in the window: DOC and XLS protected, decrypted by msoffcrypto-tool, read by antiword and xlrd, "
      "no plain copy left in the container, a mismatch saves nothing, an empty password takes it off")
