"""The sample host of the embedding interface (kelmo-embed-demo) under Xvfb.

1. A corpus DOCX pushed as /Documents/Plan.docx: the host prints
   pushController and documentWasLoaded; "Hello " is typed, the host's Save
   answers "ForceSave YES", python-docx reads "Hello " at the start of the
   first paragraph and LibreOffice's text export has the same paragraph;
   Done closes the editor (documentWasClosed).
2. --view-only: the editor fills the host's 600 x 400 frame at (40, 80) of
   its view, equal to the harness's render of the same screen (the golden of
   tests/App/Embedding), with no Save, Close or title, read-only without
   --read-only; Done ends the session and the file is byte-unchanged.
3. --play local with a PPTX: the presentation editor is asked to play, on
   the device.
4. Blank files of the six extensions in both cases, and of the seven type
   identifiers, read by python-docx, antiword, openpyxl, xlrd and
   LibreOffice; an unknown identifier gives none.
5. The delegate's window on the second X screen: exactly one window there,
   all black; Control+Alt+D drops it and the next connection makes a new
   one."""

import hashlib
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

import docx
import numpy as np
import openpyxl
import xlrd
from PIL import Image

import xvfb

DEMO, CORPUS, GOLDEN, WORK = sys.argv[1:5]
PLAN = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
DECK = os.path.join(CORPUS, "poi", "slideshow", "themes.pptx")
EXTERNAL_TITLE = "Kelmo Office \u2014 external display"
# The host's view starts under its 44-point bar; the frame is at (40, 80).
FRAME = (40, 44 + 80, 600, 400)
HOST_COLOUR = (217, 230, 255)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Host:
    """The demo with its standard output read line by line."""

    def __init__(self, env, *arguments):
        self.lines = []
        self.queue = queue.Queue()
        self.process = subprocess.Popen([DEMO] + list(arguments), env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        threading.Thread(target=self._read, daemon=True).start()
        self.items = {}
        for _ in range(6):
            line = self.wait("item ")
            _, name, x, y = line.split()
            self.items[name] = (int(x), int(y))

    def _read(self):
        for line in self.process.stdout:
            self.queue.put(line.rstrip("\n"))

    def wait(self, prefix, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                line = self.queue.get(timeout=0.2)
            except queue.Empty:
                if self.process.poll() is not None:
                    break
                continue
            self.lines.append(line)
            if line.startswith(prefix):
                return line
        fail("no line %r from the host; it said %s; stderr %s" % (prefix, self.lines, self.stop()))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            _, errors = self.process.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return "(killed)"
        return (errors or "")[-2000:]


def xdo(env, *arguments):
    # xdotool's note on a focus it cannot read (a window given) is noise.
    subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=30, stderr=subprocess.DEVNULL)


def click(env, point):
    xdo(env, "mousemove", str(point[0]), str(point[1]), "click", "1")


def container(name):
    root = os.path.join(WORK, name)
    os.makedirs(os.path.join(root, "Documents"), mode=0o700)
    os.chmod(root, 0o700)
    return root


def put(root, source, name):
    path = os.path.join(root, "Documents", name)
    shutil.copyfile(source, path)
    os.chmod(path, 0o600)
    return path


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def libreoffice(arguments, out):
    profile = "file://" + os.path.join(WORK, "lo-profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless"] + arguments + ["--outdir", out],
                   check=True, capture_output=True, timeout=600)


def screenshot(env, display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], env=env, check=True, timeout=60)
    return np.array(Image.open(path).convert("RGB")).astype(int)


def headline(env, display):
    root = container("headline")
    saved = put(root, PLAN, "Plan.docx")
    host = Host(env, "--container", root, "/Documents/Plan.docx")
    try:
        host.wait("pushController")
        editor = host.wait("editor ")
        if "viewOnly=0 readOnly=0" not in editor:
            fail("the pushed editor: " + editor)
        host.wait("documentWasLoaded")
        time.sleep(1.5)
        xdo(env, "type", "--delay", "60", "Hello ")
        time.sleep(0.5)
        click(env, host.items["Save"])
        host.wait("ForceSave YES")
        click(env, host.items["Done"])
        host.wait("documentWasClosed")
    finally:
        host.stop()
    first = docx.Document(saved).paragraphs[0].text
    if not first.startswith("Hello "):
        fail("python-docx reads the first paragraph as %r" % first)
    out = os.path.join(WORK, "headline-text")
    os.makedirs(out)
    libreoffice(["--convert-to", "txt:Text", saved], out)
    with open(os.path.join(out, "Plan.txt"), encoding="utf-8-sig") as f:
        lines = [line.rstrip("\r\n") for line in f]
    if first not in lines:
        fail("LibreOffice's text has no paragraph %r: %s" % (first, lines[:8]))
    print("headline: pushed, typed, ForceSave YES, Done; python-docx and LibreOffice read %r" % first)


def view_only(env, display):
    root = container("view-only")
    letter = put(root, os.path.join(GOLDEN, "view-only.docx"), "View.docx")
    before = sha256(letter)
    host = Host(env, "--container", root, "--view-only", "/Documents/View.docx")
    try:
        host.wait("pushController")
        editor = host.wait("editor ")
        if "viewOnly=1 readOnly=1" not in editor or not editor.endswith("title="):
            fail("the view-only editor: " + editor)
        host.wait("documentWasLoaded")
        time.sleep(2.0)
        xvfb.wait_still(display, timeout=120)
        shot = screenshot(env, display, os.path.join(WORK, "view-only.png"))
        golden = np.array(Image.open(os.path.join(GOLDEN, "view-only.png")).convert("RGB")).astype(int)
        x, y, w, h = FRAME
        inside = np.abs(shot[y:y + h, x:x + w] - golden[y:y + h, x:x + w]).max(axis=2)
        differing = int((inside > 24).sum())
        print("view-only: %d of %d frame pixels differ from the harness golden" % (differing, w * h))
        if differing > w * h // 200:
            fail("the frame differs from the harness's render (see %s)" % os.path.join(WORK, "view-only.png"))
        # Round the frame: the host's own view, on both sides and below.
        for px, py in ((x - 10, y + 200), (x + w + 10, y + 200), (x + 300, y + h + 10)):
            if tuple(shot[py, px]) != HOST_COLOUR:
                fail("the host's view at (%d, %d) is %s, not its colour" % (px, py, tuple(shot[py, px])))
        # The frame's first row is the editor's, not the host's colour.
        if tuple(shot[y + 1, x + 300]) == HOST_COLOUR:
            fail("the editor does not reach the frame's top")
        click(env, host.items["Save"])
        host.wait("ForceSave NO")
        click(env, host.items["Done"])
        host.wait("viewOnlySessionHasEndedForViewController")
        host.wait("documentWasClosed")
    finally:
        host.stop()
    if sha256(letter) != before:
        fail("the view-only file changed")
    print("view-only: the frame as the golden, ForceSave NO, Done closed it, the file byte-unchanged")


def play(env):
    root = container("play")
    put(root, DECK, "Deck.pptx")
    host = Host(env, "--container", root, "--play", "local", "/Documents/Deck.pptx")
    try:
        editor = host.wait("editor ")
        if "play=1 local=1" not in editor:
            fail("the deck's editor: " + editor)
        host.wait("documentWasLoaded")
    finally:
        host.stop()
    print("play: the deck's editor asked to play on the device")


def blank_files(env):
    root = container("blank")
    out = os.path.join(WORK, "blank-data")
    os.makedirs(out)
    arguments = []
    paths = []
    for extension in ("docx", "doc", "xlsx", "xls", "pptx", "ppt"):
        for name in (extension, extension.upper()):
            paths.append(os.path.join(root, "Documents", "blank-%s.%s" % ("U" if name.isupper() else "l", name)))
            arguments += ["--blank", "/Documents/" + os.path.basename(paths[-1])]
    identifiers = {"com.microsoft.excel.xls": "xls", "org.openxmlformats.spreadsheetml.spreadsheet": "xlsx",
                   "ORG.OPENXMLFORMATS.SPREADSHEETML.SHEET": "xlsx", "Com.Microsoft.Word.Doc": "doc",
                   "org.openxmlformats.wordprocessingml.document": "docx", "com.microsoft.powerpoint.PPT": "ppt",
                   "org.openxmlformats.presentationml.presentation": "pptx"}
    for number, (identifier, extension) in enumerate(identifiers.items()):
        paths.append(os.path.join(out, "type-%d.%s" % (number, extension)))
        arguments += ["--blank-type", identifier, paths[-1]]
    made = subprocess.run([DEMO, "--container", root] + arguments, env=env, capture_output=True, text=True,
                          timeout=120)
    if made.returncode != 0:
        fail("blank files: %s %s" % (made.stdout, made.stderr))
    unknown = subprocess.run([DEMO, "--container", root, "--blank-type", "public.unknown",
                              os.path.join(out, "unknown.bin")], env=env, capture_output=True, text=True, timeout=60)
    if unknown.returncode == 0 or "none" not in unknown.stdout or os.path.exists(os.path.join(out, "unknown.bin")):
        fail("an unknown identifier gave a file: " + unknown.stdout)
    sheet = None
    for path in paths:
        extension = path.rsplit(".", 1)[1].lower()
        if extension == "docx":
            texts = [p.text for p in docx.Document(path).paragraphs]
            if "".join(texts):
                fail("%s is not empty: %s" % (path, texts))
        elif extension == "doc":
            text = subprocess.run(["antiword", path], capture_output=True, text=True, timeout=60)
            if text.returncode != 0 or text.stdout.strip():
                fail("antiword on %s: %r %s" % (path, text.stdout, text.stderr))
        elif extension == "xlsx":
            names = openpyxl.load_workbook(path).sheetnames
            sheet = sheet or names[0]
            if names != [sheet]:
                fail("openpyxl reads %s's sheets as %s" % (path, names))
        elif extension == "xls":
            names = xlrd.open_workbook(path).sheet_names()
            sheet = sheet or names[0]
            if names != [sheet]:
                fail("xlrd reads %s's sheets as %s" % (path, names))
    if "1" not in sheet or "{0}" in sheet:
        fail("the first sheet is named %r" % sheet)
    pdfs = os.path.join(WORK, "blank-pdf")
    os.makedirs(pdfs)
    libreoffice(["--convert-to", "pdf"] + paths, pdfs)
    for path in paths:
        pdf = os.path.join(pdfs, os.path.splitext(os.path.basename(path))[0] + ".pdf")
        if not os.path.exists(pdf) or os.path.getsize(pdf) == 0:
            fail("LibreOffice did not open " + path)
    print("blank files: %d files (sheet %r) read by python-docx, antiword, openpyxl, xlrd and LibreOffice"
          % (len(paths), sheet))


def windows_named(env, display, title):
    return xvfb.windows_named(env, display, title)


def wait_for(condition, what, timeout=30):
    if not xvfb.wait_until(condition, timeout):
        fail("timed out waiting for " + what)


def external_window(work):
    server, display = xvfb.start_xvfb("1024x1100x24", more_screens=("800x600x24",))
    env = dict(os.environ, DISPLAY=display)
    root = container("external")
    host = None
    try:
        host = Host(env, "--container", root, "--external-display", "auto")
        said = host.wait("externalWindow ")
        if said != "externalWindow 800x600":
            fail("the delegate's window: " + said)
        wait_for(lambda: windows_named(env, display + ".1", EXTERNAL_TITLE), "the window on screen 1")
        listed = windows_named(env, display + ".1", EXTERNAL_TITLE)
        if len(listed) != 1 or "800x600+0+0" not in listed[0]:
            fail("screen 1's windows: %s" % listed)
        shot = screenshot(env, display + ".1", os.path.join(work, "external.png"))
        if shot.max() != 0:
            fail("the second screen is not all black")
        main = subprocess.run(["xdotool", "search", "--name", "^Kelmo Host$"], env=env, capture_output=True,
                              text=True).stdout.split()
        if not main:
            fail("the host's window is not there")
        xdo(env, "key", "--window", main[0], "ctrl+alt+d")
        if host.wait("externalWindow ") != "externalWindow none":
            fail("the delegate kept its window after the disconnection: " + host.lines[-1])
        wait_for(lambda: not windows_named(env, display + ".1", EXTERNAL_TITLE), "the window to go")
        xdo(env, "key", "--window", main[0], "ctrl+alt+d")
        if host.wait("externalWindow ") != "externalWindow 800x600":
            fail("no new window after the reconnection: " + host.lines[-1])
        wait_for(lambda: len(windows_named(env, display + ".1", EXTERNAL_TITLE)) == 1, "one window again")
    finally:
        if host:
            host.stop()
        server.kill()
        server.wait()
    print("external window: one black window on screen 1, dropped on unplugging, a new one after")


def main():
    server, display = xvfb.start_xvfb("1024x1100x24")
    env = dict(os.environ, DISPLAY=display)
    try:
        headline(env, display)
        view_only(env, display)
        play(env)
    finally:
        server.kill()
        server.wait()
    blank_files(dict(os.environ))
    external_window(WORK)
    print("embed host: ok")


main()
