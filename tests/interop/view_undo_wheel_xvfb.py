"""kelmo view's triple click, undo keys, Shift + arrow selection, wheel
scrolling and Control + wheel zoom under Xvfb, driven through the X server
with xdotool on corpus DOCX files whose body paragraphs python-docx and
kelmo read alike. Three words of page 1 on three lines, the last in the text first:
  0. a triple click on word C selects its paragraph (not its mark), and
     "mktriple" typed replaces the paragraph's text;
  1. a click in word B, Right to its end, Shift + Left once a letter: the
     selection is B, and "mkshift" typed replaces it;
  2. a click in word A, Right to its end, " mkredo" typed, Control + Z
     (gone), Control + Shift + Z (back); then " mkgone" typed and undone
     with Control + Z.
Then Control + S: python-docx's body paragraphs of OUT equal C's
paragraph replaced, B replaced and " mkredo" after A in F's paragraphs,
and nothing else changed.
Then the wheel, the pointer over the page: three steps down move the
window's picture up by the same distance each (its rows reappear that far
higher), three up bring it back; one Control + wheel step down shows the
page narrower by the zoom step (1.1) within 2 %, and a click on a word's
middle there (its point at the old zoom scaled by the step from the
window's top, the page centred) types "Q" where `dump layout --at` puts that
point of the page.

Usage: view_undo_wheel_xvfb.py KELMO WORKDIR
"""

import math
import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import docx_typing_libreoffice as typing  # noqa: E402
import view_window_xvfb as vw  # noqa: E402

FILES = ["poi/document/SampleDoc.docx", "generated/gen-docx-pydocx-sections.docx"]
ZOOM_STEP = 1.1


def capture(env, window, work, name):
    import numpy
    from PIL import Image
    path = os.path.join(work, name + ".png")
    subprocess.run(["import", "-window", window, path], env=env, check=True)
    return numpy.asarray(Image.open(path).convert("RGB")).astype(int)


def scrolled_by(before, after, limit=300):
    """The distance the picture moved up from before to after: the dy whose
    rows of after equal before's rows dy lower on the most pixels (the
    caret may blink between the captures), and that share."""
    best = (0, 0.0)
    h = before.shape[0]
    for dy in range(0, limit):
        same = (abs(before[dy + 20:h - 20] - after[20:h - 20 - dy]).max(axis=2) <= 1).mean()
        if same > best[1]:
            best = (dy, float(same))
    return best


def page_span(picture):
    """The page's width in pixels on the middle row: from the first to the
    last pixel that is not the window's background (its colour at the
    row's left end)."""
    row = picture[picture.shape[0] // 2]
    background = row[1]
    off = [x for x in range(row.shape[0]) if abs(row[x] - background).max() > 8]
    return off[-1] - off[0] + 1 if off else 0


def page_left(picture, row=20):
    """The page's left edge on a row: its first white pixel."""
    white = (picture[row] >= 250).all(axis=1)
    return int(white.argmax()) if white.any() else -1


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    import docx
    server, display = vw.start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    failures, done = [], 0

    def xdo(*args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)

    try:
        for n, name in enumerate(FILES):
            path = os.path.join(kelmo_check.corpus(), name)
            paragraphs = kelmo_check.run(kelmo, "text", path).stdout.decode("utf-8", "replace").split("\n")[:-1]
            model = typing.blocks(path, paragraphs)
            if model is None:
                failures.append("%s: python-docx and kelmo read its paragraphs differently" % name)
                continue
            # The paragraph of the triple click holds neither other word.
            steps = None
            for seed in range(20):
                steps = vw.plan(kelmo, path, model, ["triple", "double", "type"], random.Random(100 * n + seed), 0)
                if not isinstance(steps, str) and len(steps) == 3 and steps[0]["p"] not in (
                        steps[1]["p"], steps[2]["p"]):
                    break
            else:
                failures.append("%s: no three words to edit (%s)" % (name, steps))
                continue
            whole, later, earlier = steps
            later["marker"], earlier["marker"] = "mkshift", "mkredo"
            out = os.path.join(work, "undo%d.docx" % n)
            view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
            try:
                window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                        check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
                # A loaded machine draws the first frames late.
                vw.xvfb.wait_still(display, timeout=120)
                xdo("mousemove", "--window", window, whole["wx"], whole["wy"])
                time.sleep(0.1)
                xdo("click", "--repeat", "3", "--delay", "120", "1")
                time.sleep(0.4)
                xdo("type", "--delay", "40", "mktriple")
                time.sleep(0.4)
                for step in (later, earlier):
                    xdo("mousemove", "--window", window, step["wx"], step["wy"])
                    time.sleep(0.1)
                    xdo("click", "1")
                    time.sleep(0.3)
                    right = step["off"] + len(step["text"]) - step["at"]
                    xdo("key", "--delay", "20", *["Right"] * right)
                    if step is later:
                        xdo("key", "--delay", "20", *["shift+Left"] * len(step["text"]))
                        xdo("type", "--delay", "40", step["marker"])
                    else:
                        xdo("type", "--delay", "40", " mkredo")
                        for key in ("ctrl+z", "ctrl+shift+z"):
                            time.sleep(0.2)
                            xdo("key", "--window", window, key)
                        time.sleep(0.2)
                        xdo("type", "--delay", "40", " mkgone")
                        time.sleep(0.2)
                        xdo("key", "--window", window, "ctrl+z")
                    time.sleep(0.4)
                xdo("key", "--window", window, "ctrl+s")
                deadline = time.time() + 60
                while not os.path.exists(out) and time.time() < deadline:
                    time.sleep(0.1)
                time.sleep(0.3)
                edited = os.path.join(work, "edited%d.docx" % n)
                shutil.copyfile(out, edited)
                # The wheel over the page's middle.
                xdo("mousemove", "--window", window, vw.WINDOW[0] // 2, vw.WINDOW[1] // 2)
                vw.xvfb.wait_still(display, timeout=120)
                top = capture(env, window, work, "top%d" % n)
                for _ in range(3):
                    xdo("click", "5")
                    time.sleep(0.2)
                vw.xvfb.wait_still(display, timeout=120)
                down = capture(env, window, work, "down%d" % n)
                for _ in range(3):
                    xdo("click", "4")
                    time.sleep(0.2)
                vw.xvfb.wait_still(display, timeout=120)
                back = capture(env, window, work, "back%d" % n)
                xdo("keydown", "ctrl")
                xdo("click", "5")
                xdo("keyup", "ctrl")
                # The relayout after a zoom step takes longer on a loaded
                # machine: captured again until the page changes width.
                deadline = time.time() + 60
                while True:
                    time.sleep(0.8)
                    zoomed = capture(env, window, work, "zoom%d" % n)
                    if page_span(zoomed) != page_span(back) or time.time() > deadline:
                        break
                # A click after the zoom: the point of a word's middle at
                # the old zoom scaled by the zoom step, from the window's top
                # (shown at the document's top, the view cannot keep the
                # pointer's point in place) and the page's left edge as the
                # capture shows it (the page stays centred). "Q" typed lands where the layout puts
                # that point of the page.
                paper, words = vw.words_of_page_one(kelmo, edited)
                page_x = math.floor((vw.WINDOW[0] - paper[0] * vw.PX) / 2)
                left0, left1 = page_left(back), page_left(zoomed)
                picks = [w for w in words if w[4].isascii() and w[4].isalpha() and len(w[4]) >= 4
                         and 40 < w[3] * vw.PX < 700 and not w[4].startswith("mk")][:6]
                points = vw.click_points(kelmo, edited, page_x, picks)
                pick = next((w for w in picks if (w[0], w[1]) in points), None)
                clicked = None
                if pick and left0 == page_x:
                    wx, wy, got = points[(pick[0], pick[1])]
                    zx = left1 + (wx - page_x) / ZOOM_STEP
                    zy = wy / ZOOM_STEP
                    xdo("mousemove", "--window", window, int(round(zx)), int(round(zy)))
                    time.sleep(0.1)
                    xdo("click", "1")
                    time.sleep(0.4)
                    xdo("type", "Q")
                    time.sleep(0.3)
                    before = os.stat(out).st_mtime_ns
                    xdo("key", "--window", window, "ctrl+s")
                    deadline = time.time() + 60
                    while os.stat(out).st_mtime_ns == before and time.time() < deadline:
                        time.sleep(0.1)
                    time.sleep(0.3)
                    clicked = (pick, got)
            finally:
                view.terminate()
                try:
                    view.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    view.kill()
                    view.wait()
            if not os.path.exists(out):
                failures.append("%s: Control + S saved nothing" % name)
                continue
            typing.apply_delete(model, whole["block"], 0, len(model[whole["block"]][1]))
            typing.apply_type(model, whole["block"], 0, "mktriple")
            typing.apply_delete(model, later["block"], later["off"], len(later["text"]))
            typing.apply_type(model, later["block"], later["off"], "mkshift")
            typing.apply_type(model, earlier["block"], earlier["off"] + len(earlier["text"]), " mkredo")
            got = [p.text for p in docx.Document(edited).paragraphs]
            want = [b[1] for b in model if b[0] == "p"]
            if got != want:
                at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
                failures.append("%s: paragraph %d is %r, expected %r" % (
                    name, at, got[at] if at < len(got) else None, want[at] if at < len(want) else None))
                continue
            dy, share = scrolled_by(top, down)
            back_dy, back_share = scrolled_by(top, back, 2)
            print("%s: triple click, Shift + Left, undo and redo saved as expected; three wheel steps down moved "
                  "the picture %d px (%.4f of it equal), three up %d px (%.4f)" % (
                      name, dy, share, back_dy, back_share), flush=True)
            if dy < 30 or share < 0.99 or back_dy != 0 or back_share < 0.99:
                failures.append("%s: the wheel moved the picture %d px (%.4f), back %d px (%.4f)" % (
                    name, dy, share, back_dy, back_share))
                continue
            span, narrower = page_span(back), page_span(zoomed)
            ratio = span / narrower if narrower else math.inf
            print("%s: Control + wheel down: page %d px wide, then %d px (%.3f)" % (name, span, narrower, ratio))
            if abs(ratio - ZOOM_STEP) > 0.02 * ZOOM_STEP:
                failures.append("%s: Control + wheel down took the page from %d px to %d px" % (name, span, narrower))
                continue
            if not clicked:
                failures.append("%s: no word to click after the zoom (page edge %d, expected %d)" % (
                    name, left0, page_x))
                continue
            (p, off, _, _, text), at = clicked
            block = vw.block_index(model)[p]
            typing.apply_type(model, block, at, "Q")
            after = [q.text for q in docx.Document(out).paragraphs]
            want = [b[1] for b in model if b[0] == "p"]
            print("%s: a click on %r after the zoom typed at %s" % (
                name, text, "its place" if after == want else "another place"))
            if after != want:
                i = next((i for i, (g, w) in enumerate(zip(after, want)) if g != w), None)
                failures.append("%s: after the zoom a click on %r at %d typed elsewhere: %r, expected %r" % (
                    name, text, at, after[i] if i is not None else None, want[i] if i is not None else None))
                continue
            done += 1
    finally:
        server.terminate()
        server.wait()
    for failure in failures:
        print("FAIL: " + failure)
    if failures or not done:
        sys.exit(1)
    kelmo_check.compared(done, "files of undo, redo, Shift + arrow, wheel and zoom in the window")


if __name__ == "__main__":
    main()
