"""kelmo view's window under Xvfb against floods of keys and an input
method's pending composition.

  1. Queued keys: the window's program is stopped (SIGSTOP) while xdotool
     queues 10,000 key presses (lower-case words, spaces and a Return every
     50 keys) and Control+S, then let go. The saved file's body paragraphs
     (python-docx) equal the original's with the typed text at the caret
     (the document's start) split at the Returns; while the queue drains the
     window repaints (two or more distinct captures before the save), and
     the seconds from the release to the save are printed.
  2. Closed mid-composition: through uim-xim's "elatin" engine (a private
     locale and module list in WORKDIR), "ab" is typed and saved, then "~"
     starts a composition, which the window shows as marked text; the window
     is closed (WM_DELETE_WINDOW): the save prompt asks, and after Don't
     Save the program exits 0 without a sanitizer's report (the C library's
     locale lists the input method loads are suppressed), and OUT is byte
     for byte the first save with no other file left beside it. A second run saves (Control+S)
     during the composition: the input method commits first, and the file
     holds "ab~".
Part 2 is skipped with a reason without uim-xim, localedef or the en_US
locale source.

Usage: view_input_xvfb.py KELMO WORKDIR
"""

import itertools
import os
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import docx_typing_libreoffice as typing  # noqa: E402
import xvfb  # noqa: E402

SAMPLE = os.path.join("poi", "document", "SampleDoc.docx")
KEYS = 10000
WORDS = "river stone window garden letter paper market winter summer forest island bridge".split()


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def flood_text():
    """KEYS keys of words and spaces, a Return ("\\n") every 50."""
    stream = itertools.cycle(" ".join(WORDS) + " ")
    return "".join("\n" if n % 50 == 49 else next(stream) for n in range(KEYS))


def open_view(kelmo, env, path, out):
    view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE, text=True)
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                           check=True, capture_output=True, text=True, timeout=60)
    window = found.stdout.split()[0]
    time.sleep(1.0)
    # Without a window manager the keys go to the window under the pointer.
    subprocess.run(["xdotool", "mousemove", "--window", window, "450", "20"], env=env, check=True)
    return view, window


def finish(view, timeout=60):
    try:
        _, err = view.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        view.kill()
        _, err = view.communicate()
        fail("kelmo view did not end after its window closed: %s" % err)
    return view.returncode, err


def capture(env, window, path):
    subprocess.run(["import", "-window", window, path], env=env, check=True, capture_output=True)
    with open(path, "rb") as f:
        return f.read()


def queued_keys(kelmo, work, display, path):
    import docx
    texts = kelmo_check.run(kelmo, "text", path).stdout.decode("utf-8", "replace").split("\n")[:-1]
    model = typing.blocks(path, texts)
    first = next(i for i, b in enumerate(model) if b[0] == "p")
    text = flood_text()
    typing.apply_type(model, first, 0, text.replace("\n", "\r"))
    env = dict(os.environ, DISPLAY=display)
    out = os.path.join(work, "flood.docx")
    view, window = open_view(kelmo, env, path, out)
    try:
        before = capture(env, window, os.path.join(work, "before.png"))
        view.send_signal(signal.SIGSTOP)
        # xdotool types "\n" as Linefeed, which no keyboard's Return sends,
        # and its type takes every later word as text: every key by its
        # name, in one call.
        names = ["Return" if c == "\n" else "space" if c == " " else c for c in text]
        queued = time.time()
        subprocess.run(["xdotool", "key", "--delay", "0"] + names + ["ctrl+s"], env=env, check=True, timeout=600)
        queued = time.time() - queued
        start = time.time()
        view.send_signal(signal.SIGCONT)
        shown = set()
        while not os.path.exists(out) and time.time() - start < 900 and view.poll() is None:
            image = capture(env, window, os.path.join(work, "during.png"))
            if not os.path.exists(out) and image != before:
                shown.add(image)
            time.sleep(0.3)
        drained = time.time() - start
        print("queued keys: %d keys queued in %.1f s, drained with Control+S in %.1f s, %d repaints seen" % (
            KEYS, queued, drained, len(shown)))
        if not os.path.exists(out):
            status = view.poll()
            err = view.communicate()[1] if status is not None else ""
            fail("queued keys: Control+S behind %d keys saved nothing in %.0f s (status %s) %s" % (
                KEYS, drained, status, err[-2000:]))
        time.sleep(0.5)
        xvfb.close_window(display, window)
        status, err = finish(view)
    finally:
        if view.poll() is None:
            view.kill()
            view.wait()
    if status != 0 or "ERROR: AddressSanitizer" in err or "runtime error" in err:
        fail("queued keys: kelmo view exited %d: %s" % (status, err[-2000:]))
    got = [p.text for p in docx.Document(out).paragraphs]
    want = [b[1] for b in model if b[0] == "p"]
    if got != want:
        at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
        fail("queued keys: paragraph %d is %r, expected %r (%d and %d paragraphs)" % (
            at, got[at] if at < len(got) else None, want[at] if at < len(want) else None, len(got), len(want)))
    if drained > 1.0 and len(shown) < 2:
        fail("queued keys: the window showed %d states while %d keys drained over %.1f s" % (
            len(shown), KEYS, drained))


def input_method(work, server_display):
    """A private environment in which uim-xim's elatin engine serves the
    window, or None with the reason printed."""
    for program in ("uim-xim", "uim-module-manager", "localedef"):
        if subprocess.run(["sh", "-c", "command -v " + program], capture_output=True).returncode:
            print("SKIP part 2: %s is not installed" % program)
            return None
    if not os.path.exists("/usr/share/i18n/locales/en_US"):
        print("SKIP part 2: the en_US locale source is missing")
        return None
    locales, scm, home = (os.path.join(work, d) for d in ("locale", "uim", "home"))
    for d in (locales, scm, home):
        os.makedirs(d, exist_ok=True)
    # The server offers its engines only to the locales it runs in, which
    # C.UTF-8 is not one of.
    subprocess.run(["localedef", "-i", "en_US", "-f", "UTF-8", os.path.join(locales, "en_US.UTF-8")],
                   check=True, capture_output=True)
    subprocess.run(["uim-module-manager", "--register", "elatin", "--path", scm], check=True, capture_output=True)
    env = dict(os.environ, DISPLAY=server_display, HOME=home, LOCPATH=locales, LC_ALL="en_US.UTF-8",
               XMODIFIERS="@im=uim", LIBUIM_SCM_FILES=scm + ":/usr/share/uim")
    server = subprocess.Popen(["uim-xim", "--engine=elatin"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    time.sleep(2)
    if server.poll() is not None:
        fail("uim-xim ended at once (status %d)" % server.returncode)
    return server, env


def composition(kelmo, work, display, path):
    started = input_method(work, display)
    if not started:
        return
    server, env = started
    import docx
    try:
        folder = os.path.join(work, "closed")
        os.makedirs(folder)
        out = os.path.join(folder, "out.docx")
        tree = os.path.join(work, "composition-views.jsonl")
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-libc-locale.supp")
        env = dict(env, KELMO_VIEW_TREE=tree, LSAN_OPTIONS="suppressions=" + suppressions)
        view, window = open_view(kelmo, env, path, out)

        def xdo(*args):
            subprocess.run(["xdotool"] + list(args), env=env, check=True)

        xdo("type", "--delay", "80", "ab")
        xdo("key", "ctrl+s")
        for _ in range(100):
            if os.path.exists(out):
                break
            time.sleep(0.1)
        time.sleep(0.5)
        if not os.path.exists(out):
            fail("composition: the first Control+S saved nothing")
        with open(out, "rb") as f:
            saved = f.read()
        plain = capture(env, window, os.path.join(work, "plain.png"))
        # The engine's on key, then the start of a composed letter.
        xdo("key", "ctrl+backslash")
        time.sleep(0.3)
        xdo("type", "--delay", "80", "~")
        time.sleep(1.0)
        marked = capture(env, window, os.path.join(work, "marked.png"))
        # The close asks, as for any unsaved change; Don't Save ends it.
        xvfb.close_window(display, window)
        xvfb.find_view(tree, "Save changes to this document?", timeout=30)
        x, y = xvfb.find_view(tree, "Don't Save", "UIButton")
        xdo("mousemove", str(x), str(y), "click", "1")
        status, err = finish(view)
        if marked == plain:
            fail("composition: the window showed no pending composition")
        if status != 0 or "ERROR: AddressSanitizer" in err or "runtime error" in err:
            fail("composition: kelmo view exited %d after the close: %s" % (status, err[-2000:]))
        with open(out, "rb") as f:
            if f.read() != saved:
                fail("composition: the close changed OUT")
        if os.listdir(folder) != ["out.docx"]:
            fail("composition: files left beside OUT: %s" % ", ".join(sorted(os.listdir(folder))))
        first = next(p.text for p in docx.Document(out).paragraphs)
        print("composition: closed with \"~\" pending: status 0, OUT kept the save (%r), %r" % (
            first, err.strip().split("\n")[-1]))

        # Saved while composing: the input method commits before the key.
        out2 = os.path.join(work, "committed.docx")
        view, window = open_view(kelmo, env, path, out2)
        xdo("type", "--delay", "80", "ab")
        xdo("key", "ctrl+backslash")
        time.sleep(0.3)
        xdo("type", "--delay", "80", "~")
        time.sleep(0.5)
        xdo("key", "ctrl+s")
        for _ in range(100):
            if os.path.exists(out2):
                break
            time.sleep(0.1)
        time.sleep(0.5)
        xvfb.close_window(display, window)
        status, err = finish(view)
        if status != 0 or not os.path.exists(out2):
            fail("composition: Control+S while composing: status %d, %r" % (status, err))
        got = next(p.text for p in docx.Document(out2).paragraphs)
        want = next(p.text for p in docx.Document(path).paragraphs)
        if got != "ab~" + want:
            fail("composition: saved while composing, the first paragraph is %r, expected %r" % (got, "ab~" + want))
        print("composition: Control+S while composing saved the committed %r" % got[:3])
    finally:
        server.terminate()
        server.wait(timeout=10)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    path = os.path.join(kelmo_check.corpus(), SAMPLE)
    try:
        server, display = xvfb.start_xvfb("1280x1024x24")
    except RuntimeError as error:
        fail(str(error))
    try:
        queued_keys(kelmo, work, display, path)
        composition(kelmo, work, display, path)
    finally:
        server.terminate()
        server.wait(timeout=10)
    kelmo_check.compared(1, "windows of %d queued keys, and a composition closed and saved" % KEYS)


main()
