"""Dragging a selection handle with the mouse in kelmo view under Xvfb,
driven with xdotool on corpus DOCX files whose body paragraphs python-docx
and kelmo read alike. A double click selects word A; the end handle's knob
(under A's end: the point between the places `dump layout --at` gives A's
end and the following space, below the line) is pressed, dragged to the
end of the next word B on the same line and let go; "mkdrag" typed then
replaces "A B". Control + S: python-docx's body paragraphs of OUT equal
F's with "A B" replaced and nothing else changed.

Usage: view_handle_drag_xvfb.py KELMO WORKDIR
"""

import math
import os
import random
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
# Below the baseline to the knob's middle: the line's descent and half the
# 12-pixel knob.
KNOB_DROP = 10


def offsets_along(kelmo, path, page_x, base, x0, x1):
    """(window x, offset) at each 0.5 pt from x0 to x1 (page points) on the
    line of baseline base."""
    xs = [x0 + 0.5 * i for i in range(int((x1 - x0) / 0.5) + 1)]
    args = ["dump", path, "layout", "--page", "1"]
    for x in xs:
        args += ["--at", "%.4f,%.4f" % (x, base - 3)]
    dump = kelmo_check.run(kelmo, *args).stdout.decode("utf-8", "replace")
    got = [(int(m.group(1)), int(m.group(2))) for m in map(vw.OFFSET.match, dump.split("\n")) if m]
    if len(got) != len(xs):
        return []
    return [(page_x + x * vw.PX, g) for x, g in zip(xs, got)]


def edge_x(along, p, end):
    """The window x of the caret at offset end: midway between the first
    point that gives end and the first that gives end + 1."""
    first = next((x for x, g in along if g == (p, end)), None)
    after = next((x for x, g in along if g == (p, end + 1)), None)
    if first is None or after is None:
        return None
    return int(round((first + after) / 2))


def pick(kelmo, path, model):
    """Word A and the next word B on its line (A four ASCII letters or more,
    B two letters or digits or more, one space between) with the window points of A's middle, A's end
    knob and B's end, or a reason."""
    paper, words = vw.words_of_page_one(kelmo, path)
    if not paper or paper[0] * vw.PX > vw.WINDOW[0]:
        return "paper wider than the window"
    page_x = math.floor((vw.WINDOW[0] - paper[0] * vw.PX) / 2)
    block_of = vw.block_index(model)
    candidates = vw.candidate_words(words, model, block_of, page_x)
    following = {(w[0], w[1]): w for w in words}
    pairs = []
    for a in candidates:
        b = following.get((a[0], a[1] + len(a[4]) + 1))
        t = model[block_of[a[0]]][1]
        if (b and abs(b[3] - a[3]) < 0.1 and a[4].isalpha() and b[4].isascii()
                and b[4].isalnum() and len(b[4]) >= 2 and t[a[1] + len(a[4])] == " "
                and t[b[1]:b[1] + len(b[4])] == b[4]
                and (b[1] + len(b[4]) == len(t) or t[b[1] + len(b[4])] == " ")):
            pairs.append((a, b))
    random.Random(7).shuffle(pairs)
    for a, b in pairs[:8]:
        points = vw.click_points(kelmo, path, page_x, [a])
        if (a[0], a[1]) not in points:
            continue
        along = offsets_along(kelmo, path, page_x, a[3], a[2], b[2] + 8 * len(b[4]))
        knob_x = edge_x(along, a[0], a[1] + len(a[4]))
        drop_x = edge_x(along, b[0], b[1] + len(b[4]))
        if knob_x is None or drop_x is None:
            continue
        wx, wy, _ = points[(a[0], a[1])]
        line_y = int(round((a[3] - 3) * vw.PX))
        return {"a": a, "b": b, "block": block_of[a[0]], "word": (wx, wy),
                "knob": (knob_x, int(round(a[3] * vw.PX)) + KNOB_DROP), "drop": (drop_x, line_y)}
    return "no two words side by side (%d pairs)" % len(pairs)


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
            step = pick(kelmo, path, model)
            if isinstance(step, str):
                failures.append("%s: %s" % (name, step))
                continue
            out = os.path.join(work, "drag%d.docx" % n)
            view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
            try:
                window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                        check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
                time.sleep(1.0)
                xdo("mousemove", "--window", window, *step["word"])
                time.sleep(0.1)
                xdo("click", "--repeat", "2", "--delay", "120", "1")
                # Past the double-click time, so the press is a first tap.
                time.sleep(1.0)
                xdo("mousemove", "--window", window, *step["knob"])
                time.sleep(0.1)
                xdo("mousedown", "1")
                time.sleep(0.2)
                (kx, ky), (dx, dy) = step["knob"], step["drop"]
                for i in range(1, 9):
                    xdo("mousemove", "--window", window, int(kx + (dx - kx) * i / 8), int(ky + (dy - ky) * i / 8))
                    time.sleep(0.05)
                time.sleep(0.2)
                xdo("mouseup", "1")
                time.sleep(0.4)
                xdo("type", "--delay", "40", "mkdrag")
                time.sleep(0.4)
                xdo("key", "--window", window, "ctrl+s")
                for _ in range(100):
                    if os.path.exists(out):
                        break
                    time.sleep(0.1)
                time.sleep(0.3)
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
            a, b = step["a"], step["b"]
            typing.apply_delete(model, step["block"], a[1], b[1] + len(b[4]) - a[1])
            typing.apply_type(model, step["block"], a[1], "mkdrag")
            got = [p.text for p in docx.Document(out).paragraphs]
            want = [blk[1] for blk in model if blk[0] == "p"]
            if got != want:
                at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
                failures.append("%s: dragging the end knob from %r over %r: paragraph %d is %r, expected %r" % (
                    name, a[4], b[4], at, got[at] if at < len(got) else None, want[at] if at < len(want) else None))
                continue
            print("%s: double click on %r, end knob at %s dragged to %s over %r: \"mkdrag\" replaced both" % (
                name, a[4], step["knob"], step["drop"], b[4]), flush=True)
            done += 1
    finally:
        server.terminate()
        server.wait()
    for failure in failures:
        print("FAIL: " + failure)
    if failures or not done:
        sys.exit(1)
    kelmo_check.compared(done, "files of a selection's end handle dragged with the mouse")


if __name__ == "__main__":
    main()
