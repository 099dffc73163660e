"""The document editor screen of kelmo-office under Xvfb, for each idiom:
"Local Files", then Plan.docx (a corpus DOCX copied in) is clicked; once
the page has faded in, "Hello " and a Return are typed at the text's start,
Control+S saves and Control+W closes. python-docx reads the saved
paragraphs as the original's with "Hello " split off before the first,
the kept version ._1_Plan.docx equals the original byte for byte, and
LibreOffice's text export of the saved file gives the same paragraphs.
The program is started again and Plan is clicked in "Recent files": the
window shows the editor (its screenshot differs from the browser's; on
the phone its bar and pages equal the harness's render of the same
screen, `kelmo container browse ... --png`; on the pad it equals, outside
the caret, ShellTests' golden of the same typing, save and reopen).
The same for a corpus DOC (antiword reads the typed text back), and for a
password-protected DOCX: a wrong password, the right one, and the saved
file still protected, decrypted with msoffcrypto."""

import os
import shutil
import subprocess
import sys
import time

import docx

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
SOURCES = {"docx": os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx"),
           "doc": os.path.join(CORPUS, "generated", "gen-docx-pydocx.doc")}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps):
    import json
    return json.loads(kelmo("browse", root, *steps, "--json"))


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=30)


def click(display, point):
    xdo(display, "mousemove", str(point[0]), str(point[1]), "click", "1")
    time.sleep(1.0)


def open_browser(display, idiom):
    """On the pad the browser shows from the detail pane's Open button."""
    if idiom == "pad":
        click(display, xvfb.PAD_OPEN_BUTTON)


def screenshot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)


def launch(root, idiom, display):
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom],
                              env=dict(os.environ, DISPLAY=display), stderr=subprocess.PIPE, text=True, errors="replace")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                   env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
    time.sleep(1.0)
    return office


def finish(office):
    office.terminate()
    try:
        _, errors = office.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        office.kill()
        fail("the program did not end")
    return errors


def libreoffice_paragraphs(path, out):
    profile = "file://" + os.path.join(WORK, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", "txt:Text",
                    "--outdir", out, path], check=True, capture_output=True, timeout=300)
    name = os.path.splitext(os.path.basename(path))[0] + ".txt"
    with open(os.path.join(out, name), encoding="utf-8-sig") as f:
        return [line.rstrip("\r\n") for line in f]


def one_round(idiom, kind, display):
    source = SOURCES[kind]
    name = "Plan." + kind
    root = os.path.join(WORK, "%s-%s" % (idiom, kind))
    kelmo("init", root)
    kelmo("set", root, "app_show_recent_files", "i", "1")
    documents = os.path.join(root, "Documents")
    shutil.copyfile(source, os.path.join(documents, name))
    os.chmod(os.path.join(documents, name), 0o600)
    top = browse(root, [])
    listing = browse(root, ["Local Files"])

    office = launch(root, idiom, display)
    try:
        open_browser(display, idiom)
        click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        browser_shot = os.path.join(WORK, "%s-%s-browser.png" % (idiom, kind))
        screenshot(display, browser_shot)
        click(display, xvfb.browser_point(idiom, row_centre(listing, "Plan")))
        time.sleep(2.5)
        xdo(display, "type", "--delay", "60", "Hello ")
        xdo(display, "key", "Return")
        time.sleep(0.5)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
        xdo(display, "key", "ctrl+w")
        time.sleep(1.5)
    finally:
        errors = finish(office)
    saved = os.path.join(documents, name)
    version = os.path.join(documents, "._1_" + name)
    if not os.path.exists(version):
        fail("%s %s: no kept version (%s); stderr %s" % (idiom, kind, os.listdir(documents), errors))
    with open(version, "rb") as a, open(source, "rb") as b:
        if a.read() != b.read():
            fail("%s %s: the kept version differs from the original" % (idiom, kind))
    if kind == "docx":
        before = [p.text for p in docx.Document(source).paragraphs]
        after = [p.text for p in docx.Document(saved).paragraphs]
        if after != ["Hello "] + before:
            fail("%s: python-docx reads %r, not %r" % (idiom, after[:3], (["Hello "] + before)[:3]))
        lo = libreoffice_paragraphs(saved, os.path.join(WORK, "lo-%s" % idiom))
        if [line.strip() for line in lo[:3]] != [text.strip() for text in after[:3]]:
            fail("%s: LibreOffice reads %r, python-docx %r" % (idiom, lo[:3], after[:3]))
    else:
        text = subprocess.run(["antiword", saved], capture_output=True, text=True, errors="replace", timeout=60).stdout
        if "Hello" not in text.split("\n\n")[0] and not text.lstrip().startswith("Hello"):
            fail("%s doc: antiword reads %r" % (idiom, text[:200]))

    # Again from "Recent files".
    top = browse(root, [])
    office = launch(root, idiom, display)
    try:
        open_browser(display, idiom)
        click(display, xvfb.browser_point(idiom, row_centre(top, "Plan")))
        time.sleep(2.5)
        shot = os.path.join(WORK, "%s-%s-reopened.png" % (idiom, kind))
        screenshot(display, shot)
        if idiom == "phone":
            same_as_harness(display, root, kind)
        elif kind in PAD_GOLDEN:
            same_as_pad_golden(display, kind)
        # The window's close button with an unsaved edit: the save prompt,
        # the window kept; Return saves and closes to the browser, and the
        # close button then ends the program.
        xdo(display, "type", "--delay", "60", "Z")
        time.sleep(0.5)
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo"],
                                env=dict(os.environ, DISPLAY=display), check=True, capture_output=True,
                                text=True, timeout=30).stdout.split()[0]
        xvfb.close_window(display, window)
        time.sleep(1.5)
        if office.poll() is not None:
            fail("%s %s: the close button with an unsaved edit ended the program" % (idiom, kind))
        xdo(display, "key", "Return")
        time.sleep(2.5)
        if office.poll() is not None:
            fail("%s %s: saving from the close prompt ended the program" % (idiom, kind))
        xvfb.close_window(display, window)
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            fail("%s %s: the close button over the browser did not end the program" % (idiom, kind))
        if office.returncode != 0:
            fail("%s %s: the program ended with status %d" % (idiom, kind, office.returncode))
    finally:
        finish(office)
    if kind == "docx":
        first = docx.Document(saved).paragraphs[0].text
        if "Z" not in first:
            fail("%s: the close prompt's Save did not keep the typed Z: %r" % (idiom, first))
    same = subprocess.run(["compare", "-metric", "AE", shot, browser_shot, "null:"], capture_output=True,
                          text=True)
    try:
        differing = float(same.stderr.split()[0])
    except (ValueError, IndexError):
        differing = 0
    if differing < 1000:
        fail("%s %s: the reopened window looks like the browser (%s)" % (idiom, kind, shot))
    print("%s %s: ok" % (idiom, kind))


# The phone screen's top: the navigation bar and the pages down to where
# the harness's on-screen keyboard lifts the menu toolbar (the X11 window
# has a hardware keyboard, so its toolbar stays at the bottom).
PHONE_TOP = (375, 400)
# The caret blinks in one of the two pictures and not the other.
CARET_PIXELS = 60


def same_as_harness(display, root, kind):
    """The reopened phone window against the harness's render of the same
    screen (the recent row tapped, the load and fade-in run)."""
    render = os.path.join(WORK, "phone-%s-harness.png" % kind)
    kelmo("browse", root, "Plan", "--png", render, "--wait", "2")
    crop = ["-crop", "%dx%d+0+0" % PHONE_TOP, "+repage"]
    subprocess.run(["convert", render] + crop + [render], check=True, timeout=60)
    window = os.path.join(WORK, "phone-%s-reopened-window.png" % kind)
    deadline = time.time() + 20
    while True:
        subprocess.run(["import", "-display", display, "-window", "root"] + crop + [window], check=True, timeout=60)
        result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", window, render, "null:"],
                                capture_output=True, text=True)
        try:
            differing = float(result.stderr.split()[0])
        except (ValueError, IndexError):
            fail("compare: %s" % result.stderr)
        if differing <= CARET_PIXELS or time.time() > deadline:
            break
        time.sleep(1.0)
    print("phone %s: the reopened window differs from the harness's render in %d pixels" % (kind, differing))
    if differing > CARET_PIXELS:
        fail("phone %s: the reopened window differs from the harness's render in %d pixels (%s, %s)"
             % (kind, differing, window, render))


# The pad's reopened window against the harness's render of the same
# screen (ShellTests' PadShellTest.EditorReopenedAfterTheWindowEditRender:
# the same typing, save, close and reopen).
PAD_GOLDEN = {"docx": "editor-reopened.png", "doc": "editor-reopened-doc.png"}
# The caret at the text's start, which blinks in one picture and not the
# other: its 3 pixels' column over the first line, and nothing more.
PAD_CARET = {"docx": (slice(175, 204), slice(88, 92)), "doc": (slice(175, 204), slice(110, 114))}


def same_as_pad_golden(display, kind):
    """The pad window's 768 x 1024 points against the golden: no pixel more
    than 3 apart in a channel outside the caret."""
    import numpy as np
    from PIL import Image
    golden_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "App", "Shell", "golden",
                               PAD_GOLDEN[kind])
    golden = np.asarray(Image.open(golden_path).convert("RGB"), dtype=np.int16)
    window = os.path.join(WORK, "pad-%s-reopened-window.png" % kind)
    deadline = time.time() + 20
    while True:
        subprocess.run(["import", "-display", display, "-window", "root", window], check=True, timeout=60)
        shot = Image.open(window).convert("RGB").crop((0, 0, golden.shape[1], golden.shape[0]))
        differs = np.abs(np.asarray(shot, dtype=np.int16) - golden).max(axis=2) > 3
        differs[PAD_CARET[kind]] = False
        count = int(differs.sum())
        if not count or time.time() > deadline:
            break
        time.sleep(1.0)
    if count:
        ys, xs = np.nonzero(differs)
        fail("pad %s: the reopened window differs from the harness's render %s in %d pixels, within x %d-%d, "
             "y %d-%d (%s)" % (kind, golden_path, count, xs.min(), xs.max(), ys.min(), ys.max(), window))
    print("pad %s: the reopened window equals the harness's render outside the caret" % kind)


def encrypted_round(idiom, display):
    """A password-protected DOCX: a wrong password, then the right one;
    the saved file is still protected and decrypts with msoffcrypto."""
    import msoffcrypto
    source = os.path.join(CORPUS, "generated", "gen-enc-agile-officecrypto.docx")
    if not os.path.exists(source):
        return
    root = os.path.join(WORK, "%s-locked" % idiom)
    kelmo("init", root)
    documents = os.path.join(root, "Documents")
    shutil.copyfile(source, os.path.join(documents, "Locked.docx"))
    os.chmod(os.path.join(documents, "Locked.docx"), 0o600)
    top = browse(root, [])
    listing = browse(root, ["Local Files"])
    office = launch(root, idiom, display)
    try:
        open_browser(display, idiom)
        click(display, xvfb.browser_point(idiom, row_centre(top, "Local Files")))
        click(display, xvfb.browser_point(idiom, row_centre(listing, "Locked")))
        time.sleep(1.5)
        for password in ("wrong", "secret"):
            xdo(display, "type", "--delay", "60", password)
            xdo(display, "key", "Return")
            time.sleep(2.0)
        xdo(display, "type", "--delay", "60", "Hello ")
        xdo(display, "key", "Return")
        time.sleep(0.5)
        xdo(display, "key", "ctrl+s")
        time.sleep(2.0)
        xdo(display, "key", "ctrl+w")
        time.sleep(1.0)
    finally:
        errors = finish(office)
    plain = os.path.join(WORK, "%s-locked-plain.docx" % idiom)
    with open(os.path.join(documents, "Locked.docx"), "rb") as f:
        office_file = msoffcrypto.OfficeFile(f)
        if not office_file.is_encrypted():
            fail("%s: the saved Locked.docx is not protected any more" % idiom)
        office_file.load_key(password="secret")
        with open(plain, "wb") as out:
            office_file.decrypt(out)
    paragraphs = [p.text for p in docx.Document(plain).paragraphs]
    if paragraphs[:1] != ["Hello "]:
        fail("%s: the decrypted save reads %r; stderr %s" % (idiom, paragraphs[:2], errors))
    print("%s encrypted docx: ok" % idiom)


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    for idiom in ("pad", "phone"):
        for kind in ("docx", "doc"):
            if os.path.exists(SOURCES[kind]):
                one_round(idiom, kind, display)
        encrypted_round(idiom, display)
finally:
    server.terminate()
    server.wait()
print("ok")
