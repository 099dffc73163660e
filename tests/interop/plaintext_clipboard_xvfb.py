"""Copy and paste between kelmo-office's plain-text screen and another
program on the X clipboard (xclip), under Xvfb on both idioms. First the
mouse: a click where kelmo dump layout --at puts a character places the
caret there, a double click then typing replaces the word, a triple click
then typing the paragraph. In a text of
five paragraphs: a double click on a word and Control+C give xclip that
word; a word selected at paragraph 2 whose end is dragged to the end of
paragraph 4, then Control+C, give the text kelmo's own copy of that range
gives; TARGETS lists UTF8_STRING and the editor's own form, whose bytes
paste through kelmo edit into the same paragraphs. Then text put on the
clipboard by xclip with LF and CR LF line ends is pasted with Control+V
between "AB" and "CD": the saved file holds one paragraph per line, each
with the file's own line end; one Control+Z and a save give the original
bytes back. Last, styled runs, a table and a paragraph that kelmo copied,
offered by xclip under the own target, paste as those objects (the
window's copy of them pastes through kelmo edit into the same tree as
kelmo's paste of the original bytes), and damaged bytes under it paste
nothing. A clipboard owner that never answers (a stopped xclip) makes
Control+V give up within the window's bound and paste the pasteboard as it
was; a letter typed after it is saved. A clipboard that changes between
TARGETS and the conversion (an owner answering TARGETS, then xclip taking
the clipboard) pastes one owner's text whole or the pasteboard as it was."""

import hashlib
import os
import signal
import subprocess
import sys
import time

import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
SIZES = {"phone": (375, 667), "pad": (768, 1024)}
OWN_TARGET = "application/x-kelmo-doc"
TOP_MARGIN = 5
LEFT_MARGIN = 10
FIVE = ["Alpha beta gamma", "Second paragraph here", "Third one", "Fourth line text", "Fifth and last"]
ABCD = ["First line", "ABCD", "Last line"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=120, **kw)


class Window:
    def __init__(self, display, idiom, root, title):
        self.display, self.idiom = display, idiom
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=os.path.join(WORK, "tree-%s.txt" % idiom))
        self.tree = self.env["KELMO_VIEW_TREE"]
        if os.path.exists(self.tree):
            os.remove(self.tree)
        self.office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=self.env,
                                       stderr=subprocess.PIPE, text=True, errors="replace")
        run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True)
        if idiom == "pad":
            xvfb.wait_still(display, interval=0.5)
            self.click(xvfb.PAD_OPEN_BUTTON)
        self.click(xvfb.find_view(self.tree, "Local Files"))
        xvfb.wait_still(display, interval=0.5)
        self.click(xvfb.find_view(self.tree, title))
        xvfb.wait_still(display, interval=0.5)
        # The text view's frame in the window, once it shows.
        xvfb.find_view(self.tree, type="DocumentView")
        views = [v for v in xvfb.shown_views(self.tree) if v["type"] == "DocumentView"]
        if not views:
            fail("%s: no text view shown for %s" % (idiom, title))
        self.frame = views[-1]

    def xdo(self, *args):
        run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def click(self, point, count=1):
        self.xdo("mousemove", point[0], point[1], "click", "--repeat", count, "--delay", 80, 1)

    def key(self, name):
        self.xdo("key", name)

    def settle(self):
        xvfb.wait_still(self.display, interval=0.3)

    def point(self, caret):
        """A layout point of kelmo dump (the text's own points) in the
        window: the view's frame, right of the text's left margin of 10
        and below its top margin of 5."""
        return (int(self.frame["x"] + LEFT_MARGIN + caret[0]), int(self.frame["y"] + TOP_MARGIN + caret[1]))

    def close(self):
        self.office.terminate()
        try:
            _, errors = self.office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            self.office.kill()
            self.office.communicate()
            fail("the program did not end")
        return errors


def carets(path, paragraphs):
    """Each paragraph's caret places as kelmo dump layout's taps find them:
    {(paragraph, char): (x, y of the line's middle)}."""
    layout = run([KELMO, "dump", path, "layout"], check=True).stdout.decode()
    heights = [float(line.split()[1]) for line in layout.splitlines() if line.startswith("  height ")]
    args, top = [], 0.0
    for p in range(paragraphs):
        for x in range(0, 400, 2):
            args += ["--at", "%d,%d" % (x, top + heights[p] / 2)]
        top += heights[p]
    out = run([KELMO, "dump", path, "layout"] + args, check=True).stdout.decode()
    found = {}
    for line in out.splitlines():
        words = line.split()
        if words[:1] != ["at"] or "caret" not in words:
            continue
        paragraph, char = int(words[words.index("paragraph") + 1]), int(words[words.index("char") + 1])
        cx, cy = (float(v) for v in words[words.index("caret") + 1].split(","))
        found[(paragraph, char)] = (cx, cy + heights[paragraph] / 2)
    return found


def clipboard(display, target=None):
    args = ["xclip", "-selection", "clipboard", "-o"] + (["-t", target] if target else [])
    result = run(args, env=dict(os.environ, DISPLAY=display))
    return result.stdout if result.returncode == 0 else None


def wait_clipboard(display, want, target=None, timeout=30):
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = clipboard(display, target)
        if got == want:
            return got
        time.sleep(0.2)
    return got


def wait_file(path, want, timeout=60):
    deadline = time.time() + timeout
    data = None
    while time.time() < deadline:
        with open(path, "rb") as f:
            data = f.read()
        if data == want:
            return data
        time.sleep(0.2)
    return data


def kelmo_copy(path, start, length, out):
    result = run([KELMO, "edit", path, "-o", os.path.join(WORK, "scratch.txt"), "-e",
                  "copy %s %d %s" % (start, length, out)])
    if result.returncode != 0:
        fail("kelmo copy: %s" % result.stderr.decode(errors="replace"))
    with open(out, "rb") as f:
        return f.read()


def copy_checks(display, idiom, root, path):
    w = Window(display, idiom, root, "five")
    try:
        places = carets(path, 5)
        # A double click on "beta", Control+C.
        w.click(w.point(places[(0, 8)]), 2)
        w.settle()
        w.key("ctrl+c")
        got = wait_clipboard(display, b"beta")
        if got != b"beta":
            fail("%s: xclip read %r after a double click on beta" % (idiom, got))
        # "Second" selected, its end dragged to the end of paragraph 4.
        # A click past the last line's end first: a press within reach of
        # the word selected above would drag its end.
        x, y = w.point(places[(4, len(FIVE[4]))])
        w.click((x + 30, y))
        w.settle()
        w.click(w.point(places[(1, 3)]), 2)
        w.settle()
        (x0, y0), (x1, y1) = w.point(places[(1, 6)]), w.point(places[(3, len(FIVE[3]))])
        w.xdo("mousemove", x0, y0, "mousedown", 1)
        steps = 6
        for i in range(1, steps + 1):
            w.xdo("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        # Past the line's end: its end, whatever the last step's rounding.
        w.xdo("mousemove", x1 + 30, y1)
        w.settle()
        w.xdo("mouseup", 1)
        w.settle()
        w.key("ctrl+c")
        length = len(FIVE[1]) + 1 + len(FIVE[2]) + 1 + len(FIVE[3])
        want = kelmo_copy(path, "1:0", length, os.path.join(WORK, "want.txt"))
        got = wait_clipboard(display, want)
        if got != want:
            fail("%s: xclip read %r after the drag, kelmo's copy gives %r" % (idiom, got, want))
        targets = (clipboard(display, "TARGETS") or b"").decode().split()
        for target in ("UTF8_STRING", OWN_TARGET):
            if target not in targets:
                fail("%s: TARGETS %s lacks %s" % (idiom, targets, target))
        own = clipboard(display, OWN_TARGET)
        if not own:
            fail("%s: no bytes under %s" % (idiom, OWN_TARGET))
        bytes_path = os.path.join(WORK, "own-%s.bin" % idiom)
        with open(bytes_path, "wb") as f:
            f.write(own)
        # The own form's bytes read by kelmo's clipboard reader paste the
        # same paragraphs.
        new = os.path.join(WORK, "pasted-%s.txt" % idiom)
        result = run([KELMO, "edit", "--new", "txt", "-o", new, "-e", "paste 0:0 %s" % bytes_path])
        if result.returncode != 0:
            fail("%s: kelmo paste of the own form: %s" % (idiom, result.stderr.decode(errors="replace")))
        with open(new, "rb") as f:
            pasted = f.read().decode("utf-8").replace("\r\n", "\n")
        if pasted.rstrip("\n") != "\n".join(FIVE[1:4]):
            fail("%s: the own form pasted %r" % (idiom, pasted))
    finally:
        errors = w.close()
    print("%s copy: ok" % idiom)
    return errors


def paste_checks(display, idiom, root, path):
    with open(path, "rb") as f:
        original = f.read()
    w = Window(display, idiom, root, "abcd")
    try:
        # Between "AB" and "CD": a click at the end of "ABCD", two
        # characters back.
        x, y = w.point(carets(path, 3)[(1, 4)])
        w.click((x + 30, y))
        w.settle()
        w.key("Left")
        w.key("Left")
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"one\ntwo\r\nthree",
                       env=dict(os.environ, DISPLAY=display), check=True, timeout=60,
                       stderr=subprocess.DEVNULL)
        w.key("ctrl+v")
        w.key("ctrl+s")
        want = "\r\n".join(["First line", "ABone", "two", "threeCD", "Last line"]).encode("utf-8")
        saved = wait_file(path, want)
        if saved != want:
            fail("%s: the pasted file holds %r, not %r" % (idiom, saved, want))
        w.key("ctrl+z")
        w.key("ctrl+s")
        saved = wait_file(path, original)
        if hashlib.sha256(saved).hexdigest() != hashlib.sha256(original).hexdigest():
            fail("%s: after one Control+Z the file holds %r, not %r" % (idiom, saved, original))
        silent_owner(display, idiom, w, path, original)
        changing_owner(display, idiom, w, path)
    finally:
        errors = w.close()
    print("%s paste: ok" % idiom)
    return errors


def silent_owner(display, idiom, w, path, original):
    """A clipboard owner that never answers: xclip takes the clipboard and
    is stopped (SIGSTOP) before any request. Control+V then gives up
    within the window's bound and pastes the pasteboard as it was (the
    text xclip gave before), never the silent owner's; the window goes on
    working: a letter typed after it is saved."""
    env = dict(os.environ, DISPLAY=display)
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], stdin=subprocess.PIPE, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner.stdin.write(b"never pasted")
    owner.stdin.close()
    try:
        # Owned once another reader is answered; then stopped.
        if wait_clipboard(display, b"never pasted") != b"never pasted":
            fail("%s: xclip did not take the clipboard" % idiom)
        os.kill(owner.pid, signal.SIGSTOP)
        started = time.time()
        w.key("ctrl+v")
        w.xdo("type", "Z")
        w.key("ctrl+s")
        deadline = time.time() + 60
        saved = original
        while time.time() < deadline:
            with open(path, "rb") as f:
                saved = f.read()
            if saved != original:
                break
            time.sleep(0.2)
        took = time.time() - started
        # The pasteboard as it was: the text xclip gave before.
        want = "\r\n".join(["First line", "ABone", "two", "threeZCD", "Last line"]).encode("utf-8")
        if saved != want:
            fail("%s: with a silent clipboard owner the saved file holds %r, not %r" % (idiom, saved, want))
        if w.office.poll() is not None:
            fail("%s: the program ended under a silent clipboard owner" % idiom)
        print("%s silent owner: the typed letter was saved %.1f s after Control+V" % (idiom, took))
    finally:
        os.kill(owner.pid, signal.SIGCONT)
        owner.kill()
        owner.wait(timeout=30)


def mouse_checks(display, idiom, root, path):
    """Clicks where kelmo dump layout --at puts a caret place the caret
    there (a letter typed lands at that character); a double click on a
    word then typing replaces the word; a triple click then typing replaces
    the paragraph."""
    w = Window(display, idiom, root, "mouse")
    try:
        places = carets(path, 3)
        for place, letter in (((0, 6), "X"), ((1, 7), "Y")):
            w.click(w.point(places[place]))
            w.settle()
            w.xdo("type", letter)
            w.settle()
        w.key("ctrl+s")
        want = "\n".join(["Alpha Xbeta gamma", "Second Yparagraph here", "Third one"]).encode("utf-8")
        saved = wait_file(path, want)
        if saved != want:
            fail("%s: clicks where the layout puts characters 0:6 and 1:7 gave %r, not %r" % (idiom, saved, want))
        places = carets(path, 3)
        # Inside "gamma", then inside "Third".
        w.click(w.point(places[(0, 14)]), 2)
        w.settle()
        w.xdo("type", "delta")
        w.settle()
        w.click(w.point(places[(2, 3)]), 3)
        w.settle()
        w.xdo("type", "New")
        w.key("ctrl+s")
        want = "\n".join(["Alpha Xbeta delta", "Second Yparagraph here", "New"]).encode("utf-8")
        saved = wait_file(path, want)
        if saved != want:
            fail("%s: a double click then typing and a triple click then typing gave %r, not %r"
                 % (idiom, saved, want))
    finally:
        errors = w.close()
    print("%s mouse: ok" % idiom)
    return errors


def changing_owner(display, idiom, w, path):
    """A clipboard that changes between TARGETS and the conversion: an owner
    answers TARGETS, then xclip takes the clipboard with other text before
    the text is asked for. Control+V pastes one owner's text whole, or the
    pasteboard as it was when the conversion is given up; never a mix, and
    the window goes on working."""
    env = dict(os.environ, DISPLAY=display)
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "clipboard_changing_owner.py")
    owner = subprocess.Popen([sys.executable, helper, "first owner", "second owner"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        if owner.stdout.readline().strip() != "ready":
            fail("%s: the changing owner did not take the clipboard: %s" % (idiom, owner.stderr.read()))
        w.key("ctrl+v")
        w.key("ctrl+s")
        before = "\r\n".join(["First line", "ABone", "two", "threeZCD", "Last line"]).encode("utf-8")
        # One owner's text whole, or (the conversion given up) the
        # pasteboard as it was: the text xclip gave before.
        pasted = ("first owner", "second owner", "one\ntwo\r\nthree")
        wants = ["\r\n".join(["First line", "ABone", "two", "threeZ%sCD" % t, "Last line"])
                 .replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8") for t in pasted]
        deadline = time.time() + 60
        saved = before
        while time.time() < deadline and saved not in wants:
            with open(path, "rb") as f:
                saved = f.read()
            time.sleep(0.2)
        if saved not in wants:
            owner.kill()
            fail("%s: with a clipboard changing between TARGETS and the text the file holds %r; the owner said %r"
                 % (idiom, saved, owner.communicate(timeout=30)))
        if w.office.poll() is not None:
            fail("%s: the program ended under a changing clipboard" % idiom)
        print("%s changing owner: pasted %r" % (idiom, pasted[wants.index(saved)]))
    finally:
        owner.kill()
        owner.wait(timeout=30)


def kelmo_tree(*args):
    """kelmo edit's tree of the edited text, without the document's line
    and empty runs (a copy's round trip may add or drop those)."""
    result = run([KELMO, "edit"] + list(args) + ["--dump", "tree"])
    if result.returncode != 0:
        fail("kelmo edit %s: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    lines = result.stdout.decode().splitlines()
    return [line for line in lines[1:] if not (line.lstrip().startswith("text ") and line.endswith(' ""'))]


def rich_checks(display, idiom, root, path):
    """Styled runs, a table and a paragraph put on the clipboard by another
    program under the editor's own target paste as those objects; the
    window's own copy of everything gives them back. Damaged bytes under
    the target paste nothing and leave the window working."""
    rich = os.path.join(WORK, "rich.bin")
    made = run([KELMO, "edit", "--new", "txt", "-o", os.path.join(WORK, "made.txt"), "-e",
                'insert 0:0 "Styled words\\rA paragraph after"', "-e", "format 0:0 6 bold=1 color=CC0000", "-e",
                "table 1:0 2 2", "-e", "insert t0.r0.c0:0:0 Cell", "-e", "copy 0:0 34 " + rich])
    if made.returncode != 0:
        fail("kelmo edit made no rich copy: %s" % made.stderr.decode(errors="replace"))
    with open(path, "rb") as f:
        original = f.read()
    want = kelmo_tree(path, "-o", os.path.join(WORK, "o1.txt"), "-e", "paste 0:5 " + rich)
    w = Window(display, idiom, root, "start")
    env = dict(os.environ, DISPLAY=display)
    try:
        x, y = w.point(carets(path, 1)[(0, 5)])
        w.click((x + 30, y))
        w.settle()
        # Hostile bytes first: truncated, a count of 2^32 - 1, nothing.
        for bad in (open(rich, "rb").read()[:37], b"\x01\x00\x00\x00\xff\xff\xff\xff", b""):
            subprocess.run(["xclip", "-selection", "clipboard", "-t", OWN_TARGET, "-i"], input=bad, env=env,
                           check=True, timeout=60, stderr=subprocess.DEVNULL)
            w.key("ctrl+v")
            w.key("ctrl+s")
            w.settle()
            with open(path, "rb") as f:
                if f.read() != original:
                    fail("%s: damaged bytes under %s changed the text" % (idiom, OWN_TARGET))
            if w.office.poll() is not None:
                fail("%s: the program ended on damaged clipboard bytes: %s" % (idiom, w.office.stderr.read()))
        subprocess.run(["xclip", "-selection", "clipboard", "-t", OWN_TARGET, "-i", rich], env=env, check=True,
                       timeout=60, stderr=subprocess.DEVNULL)
        w.key("ctrl+v")
        w.settle()
        w.key("ctrl+a")
        w.key("ctrl+c")
        back = None
        deadline = time.time() + 30
        while time.time() < deadline:
            targets = (clipboard(display, "TARGETS") or b"").decode().split()
            if "UTF8_STRING" in targets:
                back = clipboard(display, OWN_TARGET)
                break
            time.sleep(0.2)
        if not back:
            fail("%s: the window's copy gave nothing under %s" % (idiom, OWN_TARGET))
        back_path = os.path.join(WORK, "back-%s.bin" % idiom)
        with open(back_path, "wb") as f:
            f.write(back)
        got = kelmo_tree("--new", "txt", "-o", os.path.join(WORK, "o2.txt"), "-e", "paste 0:0 " + back_path)
        if got != want:
            fail("%s: the objects pasted in the window differ from kelmo's paste:\n%s\n----\n%s"
                 % (idiom, "\n".join(got), "\n".join(want)))
    finally:
        errors = w.close()
    print("%s rich copy: ok" % idiom)
    return errors


def main():
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        for idiom in ("phone", "pad"):
            root = os.path.join(WORK, idiom)
            result = run([KELMO, "container", "init", root])
            if result.returncode != 0:
                fail("kelmo container init: %s" % result.stderr.decode(errors="replace"))
            documents = os.path.join(root, "Documents")
            five = os.path.join(documents, "five.txt")
            with open(five, "wb") as f:
                f.write("\n".join(FIVE).encode("utf-8"))
            abcd = os.path.join(documents, "abcd.txt")
            with open(abcd, "wb") as f:
                f.write("\r\n".join(ABCD).encode("utf-8"))
            start = os.path.join(documents, "start.txt")
            with open(start, "wb") as f:
                f.write(b"Start")
            mouse = os.path.join(documents, "mouse.txt")
            with open(mouse, "wb") as f:
                f.write("\n".join(["Alpha beta gamma", "Second paragraph here", "Third one"]).encode("utf-8"))
            mouse_checks(display, idiom, root, mouse)
            copy_checks(display, idiom, root, five)
            paste_checks(display, idiom, root, abcd)
            rich_checks(display, idiom, root, start)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
