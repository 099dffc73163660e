"""kelmo view's window under Xvfb, driven as a person would through the X
server with xdotool.

Files: the first corpus DOCX files by path whose body paragraphs python-docx
and kelmo read alike (docx_typing_libreoffice.blocks), on paper that fits
the window, with enough words on page 1. On each, 23 seeded words of page 1
(`dump layout --words`), one per line, get in turn (from the last in the
text to the first, so no edit moves a word still to be clicked): a click
in the word's middle (the offset the click gives is `dump layout --at` of
the same point), then Right to the word's end and a marker typed (10); a
double click and a word typed over it (5); a click and BackSpace 5 times
(5); a click and Return (3). Then Control+S. Rules:
  1. python-docx's body paragraphs of OUT equal the same edits applied here
     to F's paragraphs (lists of strings);
  2. LibreOffice converts OUT to PDF (exit 0) and its text holds every
     marker;
  3. (reported) the window's capture (`import -window`) against `kelmo
     convert OUT --screen --dpi 96` of page 1: pixels differing by more
     than 1 in a channel, outside the caret's blue.
Rules 1 and 2 must hold on every file; failures are listed with the step.

Usage: view_window_xvfb.py KELMO WORKDIR [FILES]
"""

import math
import os
import random
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import docx_typing_libreoffice as typing  # noqa: E402
import xvfb  # noqa: E402

WINDOW = (900, 1000)
PX = 96 / 72
WORD = re.compile(r'^  word (\d+):(\d+) page (\d+) x (\S+) baseline (\S+) "?(.*?)"?$')
OFFSET = re.compile(r"^  offset (\d+):(\d+)")
PAPER = re.compile(r"^  paper (\S+) (\S+)")
PLAN = ["type"] * 10 + ["double"] * 5 + ["back"] * 5 + ["return"] * 3
SPACES = " \t\r\n\u2002\u2003\u00a0"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def start_xvfb():
    try:
        return xvfb.start_xvfb("1280x1024x24")
    except RuntimeError as error:
        fail(str(error))


def words_of_page_one(kelmo, path):
    dump = kelmo_check.run(kelmo, "dump", path, "layout", "--page", "1", "--words").stdout.decode("utf-8", "replace")
    paper, words = None, []
    for line in dump.split("\n"):
        m = PAPER.match(line)
        if m and paper is None:
            paper = (float(m.group(1)), float(m.group(2)))
        m = WORD.match(line)
        if m and m.group(3) == "1":
            words.append((int(m.group(1)), int(m.group(2)), float(m.group(4)), float(m.group(5)), m.group(6)))
    return paper, words


def click_points(kelmo, path, page_x, candidates):
    """For each candidate word the window point nearest its middle whose
    offset (dump layout --at) lies strictly inside it: (wx, wy, offset)."""
    probes = []
    for (p, off, x, base, text) in candidates:
        wy = int(round((base - 3) * PX))
        for j in range(1, 4 * len(text)):
            wx = int(page_x + (x + 1.2 * j) * PX)
            probes.append((p, off, text, wx, wy))
    args = ["dump", path, "layout", "--page", "1"]
    for (_, _, _, wx, wy) in probes:
        args += ["--at", "%.4f,%.4f" % ((wx - page_x) / PX, wy / PX)]
    dump = kelmo_check.run(kelmo, *args).stdout.decode("utf-8", "replace")
    offsets = [(int(m.group(1)), int(m.group(2))) for m in map(OFFSET.match, dump.split("\n")) if m]
    if len(offsets) != len(probes):
        return {}
    best = {}
    for (p, off, text, wx, wy), (q, got) in zip(probes, offsets):
        if q != p or not off < got < off + len(text):
            continue
        score = abs(got - (off + len(text) // 2))
        if (p, off) not in best or score < best[(p, off)][0]:
            best[(p, off)] = (score, wx, wy, got)
    return {k: v[1:] for k, v in best.items()}


def block_index(model):
    """kelmo's paragraph index -> the model's block."""
    block_of, k = {}, 0
    for i, b in enumerate(model):
        if b[0] == "p":
            block_of[k] = i
            k += 1
        else:
            k += b[1]
    return block_of


def next_step(kelmo, current, model, kind, rng, n):
    """The step's word on page 1 of the document as the window now shows
    it (current: F with the edits so far, saved by kelmo edit), or None."""
    paper, words = words_of_page_one(kelmo, current)
    if not paper or paper[0] * PX > WINDOW[0]:
        return None
    page_x = math.floor((WINDOW[0] - paper[0] * PX) / 2)
    block_of = block_index(model)
    candidates = []
    for (p, off, x, base, text) in words:
        i = block_of.get(p)
        if i is None or not model[i][2]:
            continue
        t = model[i][1]
        if not (text.isascii() and text.isalnum() and len(text) >= 4 and t[off:off + len(text)] == text) \
                or text.startswith("mk"):
            continue
        if off < 8 or t[off - 1] not in SPACES or (off + len(text) < len(t) and t[off + len(text)] not in SPACES):
            continue
        if base * PX > 800 or page_x + (x + 8 * len(text)) * PX > WINDOW[0]:
            continue
        candidates.append((p, off, x, base, text))
    rng.shuffle(candidates)
    candidates = candidates[:6]
    points = click_points(kelmo, current, page_x, candidates)
    for c in candidates:
        if (c[0], c[1]) in points:
            wx, wy, got = points[(c[0], c[1])]
            return {"kind": kind, "p": c[0], "off": c[1], "text": c[4], "at": got, "wx": wx, "wy": wy,
                    "block": block_of[c[0]], "marker": "mk%s%d" % ("abcdefghij"[n % 10], n)}
    return None


def kelmo_operation(step):
    p, off, text, marker = step["p"], step["off"], step["text"], step["marker"]
    if step["kind"] == "type":
        return "type %d:%d %s" % (p, off + len(text), typing.quoted(" " + marker))
    if step["kind"] == "double":
        return "type-over %d:%d %d %s" % (p, off, len(text), marker)
    if step["kind"] == "back":
        return "backspace %d:%d 5" % (p, step["at"])
    return "type %d:%d %s" % (p, step["at"], typing.quoted("\r"))


def pick_files(kelmo):
    """Corpus DOCX files kelmo text opens, with kelmo's paragraphs."""
    paths = [path for _, path in sorted(kelmo_check.files(kelmo_check.corpus(), "docx"))]
    texts = kelmo_check.batch(kelmo, [["text", p] for p in paths])
    for path, run in zip(paths, texts):
        if run.returncode == 0:
            yield path, run.stdout.decode("utf-8", "replace").split("\n")[:-1]


def apply_model(model, step):
    i = step["block"]
    if step["kind"] == "type":
        typing.apply_type(model, i, step["off"] + len(step["text"]), " " + step["marker"])
    elif step["kind"] == "double":
        typing.apply_delete(model, i, step["off"], len(step["text"]))
        typing.apply_type(model, i, step["off"], step["marker"])
    elif step["kind"] == "back":
        typing.apply_delete(model, i, step["at"] - 5, 5)
    else:
        typing.apply_type(model, i, step["at"], "\r")


def drive(env, window, step):
    def xdo(*args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)

    xdo("mousemove", "--window", window, step["wx"], step["wy"])
    time.sleep(0.1)
    if step["kind"] == "double":
        xdo("click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(0.3)
        xdo("type", "--delay", "40", step["marker"])
    else:
        xdo("click", "1")
        time.sleep(0.3)
        if step["kind"] == "type":
            for _ in range(step["off"] + len(step["text"]) - step["at"]):
                xdo("key", "Right")
            xdo("type", "--delay", "40", " " + step["marker"])
        elif step["kind"] == "back":
            for _ in range(5):
                xdo("key", "BackSpace")
        else:
            xdo("key", "Return")
    # Past the window's tap-count interval before the next click.
    time.sleep(0.5)


def compare_screen(kelmo, work, capture, out, page_x):
    import numpy
    from PIL import Image
    png = os.path.join(work, "screen.png")
    kelmo_check.run(kelmo, "convert", out, png, "--screen", "--dpi", "96", "--page", "1")
    shown = numpy.asarray(Image.open(capture).convert("RGB")).astype(int)
    ours = numpy.asarray(Image.open(png).convert("RGB")).astype(int)
    x0 = int(page_x) + 2
    h = min(shown.shape[0], ours.shape[0]) - 2
    w = min(ours.shape[1] - 4, shown.shape[1] - x0 - 2)
    a = shown[2:h, x0:x0 + w]
    b = ours[2:h, 2:2 + w]
    blue = (abs(a[..., 0] - 18) < 40) & (abs(a[..., 1] - 87) < 40) & (abs(a[..., 2] - 177) < 40)
    mask = blue.copy()
    for dy in (-2, -1, 1, 2):
        mask |= numpy.roll(blue, dy, axis=0)
    for dx in (-8, -4, -2, -1, 1, 2, 4, 8):
        mask |= numpy.roll(blue, dx, axis=1)
    differ = (abs(a - b).max(axis=2) > 1) & ~mask
    return int(differ.sum()), int(a.shape[0] * a.shape[1])


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    import docx
    # Refused in one line with status 1 before any window opens (no display
    # is given): a damaged file, and an OUT that cannot be written.
    sample = os.path.join(kelmo_check.corpus(), "poi", "document", "SampleDoc.docx")
    damaged = os.path.join(work, "damaged.docx")
    with open(sample, "rb") as f, open(damaged, "wb") as g:
        g.write(f.read()[:3000])
    quiet = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    for args in ([damaged], [sample, "-o", os.path.join(work, "no", "such", "out.docx")], [sample, "-o", work]):
        run = subprocess.run([kelmo, "view"] + args, env=quiet, capture_output=True, text=True, timeout=60)
        if run.returncode != 1 or len(run.stderr.strip().split("\n")) != 1:
            fail("kelmo view %s: status %d, %r" % (" ".join(args), run.returncode, run.stderr))
    server, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    failures, done, screens, outs, markers = [], 0, [], [], []
    try:
        for n, (path, kelmo_paragraphs) in enumerate(pick_files(kelmo)):
            if done >= wanted:
                break
            try:
                model = typing.blocks(path, kelmo_paragraphs)
            except Exception:  # noqa: BLE001 - python-docx refuses some files kelmo opens
                continue
            paper = words_of_page_one(kelmo, path)[0]
            if model is None or not paper or paper[0] * PX > WINDOW[0]:
                continue
            rng = random.Random(n)
            kinds = PLAN[:]
            rng.shuffle(kinds)
            name = os.path.relpath(path, kelmo_check.corpus())
            out = os.path.join(work, "out%d.docx" % done)
            current = os.path.join(work, "current.docx")
            operations, steps, stuck = [], [], None
            view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
            try:
                found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                       check=True, capture_output=True, text=True, timeout=60)
                window = found.stdout.split()[0]
                time.sleep(1.0)
                shown = path
                for k, kind in enumerate(kinds):
                    step = next_step(kelmo, shown, model, kind, rng, k)
                    if not step:
                        stuck = "no word left for step %d (%s)" % (k + 1, kind)
                        break
                    drive(env, window, step)
                    apply_model(model, step)
                    steps.append(step)
                    operations.append(kelmo_operation(step))
                    args = ["edit", path, "-o", current]
                    for operation in operations:
                        args += ["-e", operation]
                    if kelmo_check.run(kelmo, *args).returncode != 0:
                        stuck = "kelmo edit refused step %d: %s" % (k + 1, operations[-1])
                        break
                    shown = current
                subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
                for _ in range(100):
                    if os.path.exists(out):
                        break
                    time.sleep(0.1)
                time.sleep(0.5)
                capture = os.path.join(work, "capture%d.png" % done)
                subprocess.run(["import", "-window", window, capture], env=env, check=True)
            finally:
                view.terminate()
                try:
                    view.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    view.kill()
                    view.wait()
            if stuck:
                print("skipped %s: %s" % (name, stuck))
                continue
            done += 1
            if not os.path.exists(out):
                failures.append("%s: Control+S saved nothing" % name)
                continue
            got = [p.text for p in docx.Document(out).paragraphs]
            want = [b[1] for b in model if b[0] == "p"]
            if got != want:
                at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
                step = next((s for s in steps if s["block"] == at), None)
                failures.append("%s: paragraph %d is %r, expected %r (step %s)" % (
                    name, at, got[at] if at < len(got) else None, want[at] if at < len(want) else None,
                    step["kind"] if step else "?"))
            page_x = math.floor((WINDOW[0] - words_of_page_one(kelmo, out)[0][0] * PX) / 2)
            screens.append((name,) + compare_screen(kelmo, work, capture, out, page_x))
            outs.append(out)
            markers.append([s["marker"] for s in steps if s["kind"] in ("type", "double")])
    finally:
        server.terminate()
        server.wait(timeout=10)
    if done < wanted:
        failures.append("only %d files could be planned, %d wanted" % (done, wanted))
    pdfs = libreoffice.convert(outs, "pdf", os.path.join(work, "pdf"), timeout=900) if outs else {}
    for out, wanted_markers in zip(outs, markers):
        pdf = pdfs.get(os.path.abspath(out))
        if not pdf or not os.path.exists(pdf):
            failures.append("%s: LibreOffice made no PDF" % out)
            continue
        text = kelmo_check.run("pdftotext", pdf, "-").stdout.decode("utf-8", "replace")
        # A marker typed into capitals shows in capitals.
        missing = [m for m in wanted_markers if m not in text and m.upper() not in text]
        if missing:
            failures.append("%s: LibreOffice's text lacks %s" % (out, ", ".join(missing)))
    for name, differ, total in screens:
        print("screen %s: %d of %d pixels differ by more than 1 outside the caret" % (name, differ, total))
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)
    kelmo_check.compared(done, "files of 23 window edits each")


if __name__ == "__main__":
    main()
