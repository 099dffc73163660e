"""Composition through an X input method in kelmo-office's plain-text
screen under Xvfb, on both idioms: uim-xim's elatin engine turns "~" then
"n" into "ñ" through a pre-edit (marked text) that the screen shows; typed
at the start of a text, in the middle of a word and over a selected word,
the saved file holds the composed character where the caret was, once, and
one Control+Z takes the composition back out (with the word's deletion,
two). The engine is switched on with its key, Control+backslash. Skipped
with a reason without uim-xim."""

import os
import subprocess
import sys
import time

import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=120, **kw)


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


def caret_point(path, frame, paragraph, char):
    layout = run([KELMO, "dump", path, "layout"], check=True).stdout.decode()
    heights = [float(line.split()[1]) for line in layout.splitlines() if line.startswith("  height ")]
    top = sum(heights[:paragraph])
    args = []
    for x in range(0, 400, 2):
        args += ["--at", "%d,%d" % (x, top + heights[paragraph] / 2)]
    out = run([KELMO, "dump", path, "layout"] + args, check=True).stdout.decode()
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["at"] and int(words[words.index("paragraph") + 1]) == paragraph \
                and int(words[words.index("char") + 1]) == char:
            cx, cy = (float(v) for v in words[words.index("caret") + 1].split(","))
            # The screen's text stands 10 points in and 5 down in its view.
            return int(frame["x"] + 10 + cx), int(frame["y"] + 5 + cy + heights[paragraph] / 2)
    fail("no caret place %d:%d in %s" % (paragraph, char, path))


def session(display, env, idiom, root, name, path, place, select, want):
    with open(path, "rb") as f:
        original = f.read()
    tree = os.path.join(WORK, "tree-%s-%s.txt" % (idiom, name))
    env = dict(env, KELMO_VIEW_TREE=tree)
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=env, stderr=subprocess.PIPE,
                              text=True, errors="replace")

    def xdo(*args):
        run(["xdotool"] + [str(a) for a in args], env=env, check=True)

    def click(point, count=1):
        xdo("mousemove", point[0], point[1], "click", "--repeat", count, "--delay", 80, 1)

    try:
        run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env, check=True)
        if idiom == "pad":
            xvfb.wait_still(display, interval=0.5)
            click(xvfb.PAD_OPEN_BUTTON)
        click(xvfb.find_view(tree, "Local Files"))
        xvfb.wait_still(display, interval=0.5)
        click(xvfb.find_view(tree, name))
        xvfb.wait_still(display, interval=0.5)
        xvfb.find_view(tree, type="DocumentView")
        frame = [v for v in xvfb.shown_views(tree) if v["type"] == "DocumentView"][-1]
        click(caret_point(path, frame, *place), 2 if select else 1)
        xvfb.wait_still(display, interval=0.3)
        # The engine's on key, then the start of a composed letter: the
        # screen shows it as marked text before the commit.
        xdo("key", "ctrl+backslash")
        xvfb.wait_still(display, interval=0.3)
        before = xvfb.wait_still(display, interval=0.3)
        run(["import", "-display", display, "-window", "root", os.path.join(WORK, "%s-%s.png" % (idiom, name))])
        xdo("type", "--delay", "150", "~")
        if xvfb.wait_still(display, interval=0.3) == before:
            fail("%s %s: no pending composition shown after ~" % (idiom, name))
        with open(path, "rb") as f:
            if f.read() != original:
                fail("%s %s: the pending composition was saved" % (idiom, name))
        xdo("type", "--delay", "150", "n")
        xvfb.wait_still(display, interval=0.3)
        xdo("key", "ctrl+s")
        saved = wait_file(path, want)
        if saved != want:
            fail("%s %s: saved %r, expected %r" % (idiom, name, saved, want))
        xdo("key", "ctrl+z")
        if select:
            # The typing over the word and the word's deletion: two steps.
            xdo("key", "ctrl+z")
        xdo("key", "ctrl+s")
        saved = wait_file(path, original)
        if saved != original:
            fail("%s %s: after undo %r, expected %r" % (idiom, name, saved, original))
    finally:
        office.terminate()
        try:
            office.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.communicate()
    print("%s %s: ok" % (idiom, name))


def main():
    server, display = xvfb.start_xvfb("1280x1024x24")
    method = None
    try:
        method, env = xvfb.start_uim_xim(os.path.join(WORK, "im"), display)
        if method is None:
            print("SKIP: %s" % env)
            sys.exit(77)
        for idiom in ("phone", "pad"):
            root = os.path.join(WORK, idiom)
            run([KELMO, "container", "init", root], check=True)
            documents = os.path.join(root, "Documents")
            cases = [
                ("middle", (0, 2), False, b"alpha beta\ngamma", "alñpha beta\ngamma"),
                ("start", (0, 0), False, b"alpha beta\ngamma", "ñalpha beta\ngamma"),
                ("over", (0, 8), True, b"alpha beta\ngamma", "alpha ñ\ngamma"),
            ]
            for name, place, select, data, want in cases:
                path = os.path.join(documents, name + ".txt")
                with open(path, "wb") as f:
                    f.write(data)
                # An 8-bit text stays 8-bit while every character has a byte.
                session(display, env, idiom, root, name, path, place, select, want.encode("iso-8859-1"))
    finally:
        if method is not None:
            method.terminate()
            method.wait(timeout=30)
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
