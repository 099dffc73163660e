"""kelmo view's window under Xvfb, driven as a person would through the X
server with xdotool.

Files: the first corpus DOCX files by path whose body paragraphs python-docx
and kelmo read alike (docx_typing_libreoffice.blocks), on paper that fits
the window, with enough words on page 1. On each, 23 seeded words of page
1 (`dump layout --words`) are edited in rounds: a round plans as many
steps as it can at once, one word a line and none of the first two of its
line, and does them from the last in the text to the first, so no edit
moves a word still to be clicked; `kelmo edit` then gives the next round
the document as the window shows it (one step a round on pages in
columns). In turn: a click in the word's middle (the offset the click
gives is `dump layout --at` of the same point), then Right to the word's
end and a marker typed (10); a double click and a word typed over it (5);
a click and BackSpace 5 times (5); a click and Return (3). Then Control+S. Rules:
  1. python-docx's body paragraphs of OUT equal the same edits applied here
     to F's paragraphs (lists of strings);
  2. LibreOffice converts OUT to PDF (exit 0) and its text holds every
     marker;
  3. the window's capture (`import -window`) equals `kelmo convert OUT
     --screen --dpi 96` of page 1 within 1 per channel outside the caret's
     rectangle; a rule line one row thicker in one of them (the note
     separator's one view pixel, 1 px in the window and 1.33 in convert's
     72-unit view) is counted apart and reported.
The rules must hold on every file; failures are listed with the step.

Usage: view_window_xvfb.py KELMO WORKDIR [FILES [CORPUS_PATH ...]]
"""

import hashlib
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


def has_word(text, marker):
    """The marker as a word of its own: mkb1 is not in mkb11."""
    return re.search(r"(?<![0-9A-Za-z])%s(?![0-9A-Za-z])" % re.escape(marker), text) is not None


def start_xvfb():
    try:
        return xvfb.start_xvfb("1280x1024x24")
    except RuntimeError as error:
        fail(str(error))


_LAYOUTS = {}


def words_of_page_one(kelmo, path):
    # A file's layout is asked for again (the paper's check, then the first
    # plan): kept by the file's bytes.
    with open(path, "rb") as f:
        key = hashlib.sha256(f.read()).hexdigest()
    if key not in _LAYOUTS:
        _LAYOUTS[key] = kelmo_check.run(kelmo, "dump", path, "layout", "--page", "1", "--words").stdout
    dump = _LAYOUTS[key].decode("utf-8", "replace")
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


def line_numbers(words):
    """(paragraph, offset) -> (the index of its line within its paragraph on
    page 1, its place on that line), lines told apart by their baselines."""
    places, number, seen, count = {}, {}, {}, {}
    for (p, off, x, base, text) in sorted(words, key=lambda w: (w[0], w[1])):
        key = (p, round(base, 1))
        if key not in seen:
            seen[key] = number.get(p, 0)
            number[p] = seen[key] + 1
        places[(p, off)] = (seen[key], count.get(key, 0))
        count[key] = count.get(key, 0) + 1
    return places


def candidate_words(words, model, block_of, page_x):
    """Words of page 1 a step may take: ASCII letters and digits, four or
    more, between spaces, past a paragraph's first 8 characters, no marker,
    wholly inside the window."""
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
    return candidates


def next_step(kelmo, current, model, kind, rng, n):
    """One step's word on page 1 of the document as the window now shows it
    (current: F with the edits so far), or None: for checks that plan their
    own steps."""
    paper, words = words_of_page_one(kelmo, current)
    if not paper or paper[0] * PX > WINDOW[0]:
        return None
    page_x = math.floor((WINDOW[0] - paper[0] * PX) / 2)
    block_of = block_index(model)
    candidates = candidate_words(words, model, block_of, page_x)
    rng.shuffle(candidates)
    candidates = candidates[:6]
    points = click_points(kelmo, current, page_x, candidates)
    for c in candidates:
        if (c[0], c[1]) in points:
            wx, wy, got = points[(c[0], c[1])]
            return {"kind": kind, "p": c[0], "off": c[1], "text": c[4], "at": got, "wx": wx, "wy": wy,
                    "block": block_of[c[0]], "marker": "mk%s%d" % ("abcdefghij"[n % 10], n)}
    return None


def plan(kelmo, path, model, kinds, rng, first):
    """The words of the next steps (kinds), planned at once on page 1 of
    path (F with the edits so far) and done from the last in the text to the
    first, one word a line and none of the first two of its line. An edit
    then keeps its line's start and first word, so the lines above keep
    their breaks, and earlier paragraphs do not move: no edit moves a word
    still to be clicked. Returns the steps (at least one, numbered from
    first) in the order they are done, or a reason."""
    paper, words = words_of_page_one(kelmo, path)
    if not paper or paper[0] * PX > WINDOW[0]:
        return "paper wider than the window"
    # In columns an edit may move text between them: one step at a time.
    ordered = sorted(words, key=lambda w: (w[0], w[1]))
    if any(b[3] < a[3] - 1 for a, b in zip(ordered, ordered[1:]) if a[0] != b[0]):
        kinds = kinds[:1]
    page_x = math.floor((WINDOW[0] - paper[0] * PX) / 2)
    block_of = block_index(model)
    lines = line_numbers(words)
    candidates = [c for c in candidate_words(words, model, block_of, page_x) if lines[(c[0], c[1])][1] >= 2]
    rng.shuffle(candidates)
    chosen, taken = [], set()
    for c in candidates:
        line = (c[0], lines[(c[0], c[1])][0])
        if line not in taken:
            taken.add(line)
            chosen.append(c)
        if len(chosen) == 2 * len(kinds):
            break
    points = click_points(kelmo, path, page_x, chosen)
    chosen = [c for c in chosen if (c[0], c[1]) in points][:len(kinds)]
    if not chosen:
        return "no word left"
    chosen.sort(key=lambda c: (c[0], c[1]), reverse=True)
    steps = []
    for n, (c, kind) in enumerate(zip(chosen, kinds), first):
        wx, wy, got = points[(c[0], c[1])]
        steps.append({"kind": kind, "p": c[0], "off": c[1], "text": c[4], "at": got, "wx": wx, "wy": wy,
                      "block": block_of[c[0]], "marker": "mk%s%d" % ("abcdefghij"[n % 10], n)})
    return steps


def rehearse(kelmo, path, model, kinds, rng, work):
    """The window loop's rounds planned on kelmo edit's documents alone
    (plan() reads no window): the rounds of steps when every step finds its
    word, else why the loop would stop, so a file it would skip opens no
    window. The window then does these rounds: they follow from kelmo's
    layouts and the seeded choices alone."""
    import copy
    model = copy.deepcopy(model)
    shown, steps, operations, rounds = path, [], [], []
    current = os.path.join(work, "rehearsed.docx")
    while len(steps) < len(kinds):
        planned = plan(kelmo, shown, model, kinds[len(steps):], rng, len(steps))
        if isinstance(planned, str):
            return "step %d (%s): %s" % (len(steps) + 1, kinds[len(steps)], planned)
        rounds.append(planned)
        for step in planned:
            apply_model(model, step)
            steps.append(step)
            operations.append(kelmo_operation(step))
        if len(steps) == len(kinds):
            break
        args = ["edit", path, "-o", current]
        for operation in operations:
            args += ["-e", operation]
        if kelmo_check.run(kelmo, *args).returncode != 0:
            return "kelmo edit refused step %d: %s" % (len(steps), operations[-1])
        shown = current
    return rounds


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
    # Read as the loop reaches them (through the shared batch): the loop
    # stops once it has its files.
    for path in paths:
        run = kelmo_check.run(kelmo, "text", path)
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
            xdo("key", "--delay", "20", *["Right"] * (step["off"] + len(step["text"]) - step["at"]))
            xdo("type", "--delay", "40", " " + step["marker"])
        elif step["kind"] == "back":
            xdo("key", "--delay", "20", *["BackSpace"] * 5)
        else:
            xdo("key", "Return")
    # Past the window's tap-count interval (0.35 s) before the next click.
    time.sleep(0.3)


def compare_screen(kelmo, work, capture, out, page_x):
    """Pixels of the window's capture and of `kelmo convert OUT --screen`
    differing by more than 1 in a channel, outside the caret's rectangle
    (the bounding box of the bluish pixels that differ, grown by 2 for its
    fringe, whatever its fade): (rule lines a row thicker, others, total).
    A rule line a row thicker is a differing pixel whose row above or below
    is dark in both: a one-view-pixel rule (a note separator) is one pixel
    in the window's 96-pixel inch and 1.33 in convert's 72-unit view drawn
    at 96 dpi."""
    import numpy
    from PIL import Image
    png = os.path.join(work, "screen.png")
    # The last file's picture must not stand in for one kelmo did not write.
    if os.path.exists(png):
        os.remove(png)
    made = kelmo_check.run(kelmo, "convert", out, png, "--screen", "--dpi", "96", "--page", "1")
    if made.returncode != 0 or not os.path.exists(png):
        fail("kelmo convert %s --screen: status %d: %s" % (out, made.returncode,
                                                          made.stderr.decode("utf-8", "replace").strip()[-300:]))
    shown = numpy.asarray(Image.open(capture).convert("RGB")).astype(int)
    ours = numpy.asarray(Image.open(png).convert("RGB")).astype(int)
    x0 = int(page_x) + 2
    h = min(shown.shape[0], ours.shape[0]) - 2
    w = min(ours.shape[1] - 4, shown.shape[1] - x0 - 2)
    a = shown[2:h, x0:x0 + w]
    b = ours[2:h, 2:2 + w]
    differ = abs(a - b).max(axis=2) > 1
    bluish = differ & (a[..., 2] - a[..., 0] > 20)
    ys, xs = numpy.nonzero(bluish)
    if len(ys):
        differ[max(0, ys.min() - 2):ys.max() + 3, max(0, xs.min() - 2):xs.max() + 3] = False
    dark = (a.max(axis=2) < 128) & (b.max(axis=2) < 128)
    beside = numpy.zeros_like(dark)
    beside[1:] |= dark[:-1]
    beside[:-1] |= dark[1:]
    rules = differ & beside
    return int(rules.sum()), int((differ & ~beside).sum()), int(a.shape[0] * a.shape[1])


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    # The dumps, edits and conversions beside the window run in one batch.
    kelmo_check.share(kelmo)
    # Named corpus files only (by hand, to look at one again), each with the
    # seed it has in the whole run.
    only = set(sys.argv[4:])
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
            if only and os.path.relpath(path, kelmo_check.corpus()) not in only:
                continue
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
            steps, rounds = [], 0
            planned_rounds = rehearse(kelmo, path, model, kinds, rng, work)
            if isinstance(planned_rounds, str):
                print("skipped %s: %s" % (name, planned_rounds))
                continue
            view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
            try:
                found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                       check=True, capture_output=True, text=True, timeout=60)
                window = found.stdout.split()[0]
                time.sleep(1.0)
                # The rehearsed rounds, each planned on kelmo edit's document
                # of the edits before it, as the window shows it.
                for planned in planned_rounds:
                    rounds += 1
                    for step in planned:
                        drive(env, window, step)
                        apply_model(model, step)
                        steps.append(step)
                subprocess.run(["xdotool", "key", "--window", window, "ctrl+s"], env=env, check=True)
                for _ in range(100):
                    if os.path.exists(out):
                        break
                    time.sleep(0.1)
                time.sleep(0.5)
                # Two captures half a blink apart: the caret's fade is left
                # out of the comparison, and one of them catches it still.
                capture = os.path.join(work, "capture%d.png" % done)
                subprocess.run(["import", "-window", window, capture], env=env, check=True)
                time.sleep(0.55)
                subprocess.run(["import", "-window", window, capture + ".second.png"], env=env, check=True)
            finally:
                view.terminate()
                try:
                    view.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    view.kill()
                    view.wait()
            done += 1
            if not os.path.exists(out):
                failures.append("%s: Control+S saved nothing" % name)
                continue
            got = [p.text for p in docx.Document(out).paragraphs]
            want = [b[1] for b in model if b[0] == "p"]
            print("%s: %d window edits in %d rounds, paragraphs %s" % (
                name, len(steps), rounds, "as expected" if got == want else "differ"), flush=True)
            if got != want:
                at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
                step = next((s for s in steps if s["block"] == at), None)
                failures.append("%s: paragraph %d is %r, expected %r (step %s)" % (
                    name, at, got[at] if at < len(got) else None, want[at] if at < len(want) else None,
                    step["kind"] if step else "?"))
            page_x = math.floor((WINDOW[0] - words_of_page_one(kelmo, out)[0][0] * PX) / 2)
            compared = compare_screen(kelmo, work, capture, out, page_x)
            if compared[1]:
                compared = min(compared, compare_screen(kelmo, work, capture + ".second.png", out, page_x),
                               key=lambda r: r[1])
            screens.append((name,) + compared)
            outs.append(out)
            # A later BackSpace may eat into an earlier marker: LibreOffice
            # must show the markers the edited paragraphs still hold.
            markers.append([s["marker"] for s in steps
                            if s["kind"] in ("type", "double") and any(has_word(w, s["marker"]) for w in want)])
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
        missing = [m for m in wanted_markers if not has_word(text, m) and not has_word(text, m.upper())]
        if missing:
            failures.append("%s: LibreOffice's text lacks %s" % (out, ", ".join(missing)))
    for name, rules, differ, total in screens:
        print("screen %s: %d of %d pixels differ by more than 1 outside the caret, %d more a rule line's row" % (
            name, differ, total, rules))
        if differ:
            failures.append("%s: the window's capture differs from kelmo convert --screen in %d pixels" % (
                name, differ))
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)
    kelmo_check.end_shared()
    kelmo_check.compared(done, "files of 23 window edits each")


if __name__ == "__main__":
    main()
