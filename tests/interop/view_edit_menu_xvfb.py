"""kelmo view's clipboard keys and edit menu under Xvfb, driven through the
X server with xdotool on corpus DOCX files whose body paragraphs python-docx
and kelmo read alike. On each, four words of page 1 on four different
lines, handled from the last in the text to the first (so no edit moves a
word still to be clicked):
  1. double click word A, Control+B, Control+C: `xclip -o -selection
     clipboard` gives A's text;
  2. a click inside word B, Control+V: A is pasted there;
  3. double click word C, the right button on it, a click on the menu's
     first item ("Cut"): C is gone;
  4. `xclip -i -selection clipboard` puts a marker from outside; the
     pointer leaves and comes back, a click inside word D, Control+V: the
     marker is pasted there.
Then Control+S. Rules: python-docx's body paragraphs of OUT equal those
edits applied to F's; every run of A's text at its place and of its pasted
copy is bold; LibreOffice converts OUT to PDF (exit 0) and its text holds
the marker.

Usage: view_edit_menu_xvfb.py KELMO WORKDIR [FILES]
"""

import os
import random
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_typing_libreoffice as typing  # noqa: E402
import libreoffice  # noqa: E402
import view_window_xvfb as window_check  # noqa: E402
import kelmo_check  # noqa: E402


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# Window pixels between word A's line and word B's: a selection handle
# reaches a line's height and a touch's slop above and below its end.
HANDLE_CLEARANCE = 60


def pick_words(kelmo, path, model, seed):
    """Four steps (next_step's double-click plans) on four different lines,
    last in the text first; None when the page has too few."""
    rng = random.Random(seed)
    found = {}
    for k in range(16):
        step = window_check.next_step(kelmo, path, model, "double", rng, k)
        if step and step["wy"] not in found:
            found[step["wy"]] = step
        if len(found) >= 6:
            break
    ordered = sorted(found.values(), key=lambda s: (s["block"], s["off"]), reverse=True)
    if len(ordered) < 4:
        return None
    # B is clicked while A is selected: far enough from A's lines that the
    # click cannot grab one of A's selection handles.
    a = ordered[0]
    rest = [s for s in ordered[1:] if abs(s["wy"] - a["wy"]) >= HANDLE_CLEARANCE]
    if not rest:
        return None
    later = ordered[ordered.index(rest[0]) + 1:]
    if len(later) < 2:
        return None
    return [a, rest[0]] + later[:2]


def shifted(block, off, edits):
    """Where (block, off) of F stands after the edits, each (block, offset,
    length change); every edit is at or before off."""
    return off + sum(change for (b, at, change) in edits if b == block and at <= off)


def clipboard(env):
    run = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True, timeout=20)
    return run.stdout.decode("utf-8", "replace") if run.returncode == 0 else None


def session(kelmo, env, path, out, steps, marker):
    """Drives the window; answers (what the clipboard held after step 1,
    a failure or None)."""
    view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
    copied = None
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                               check=True, capture_output=True, text=True, timeout=60)
        window = found.stdout.split()[0]
        time.sleep(1.0)

        def xdo(*args):
            subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True, timeout=30)

        def move(step):
            xdo("mousemove", "--window", window, step["wx"], step["wy"])
            time.sleep(0.1)

        a, b, c, d = steps
        move(a)
        xdo("click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(0.4)
        xdo("key", "--window", window, "ctrl+b")
        xdo("key", "--window", window, "ctrl+c")
        # Under load the window may take a while to claim the clipboard
        # from the last session's outside text: wait for it, within bounds.
        deadline = time.time() + 10
        while True:
            time.sleep(0.25)
            copied = clipboard(env)
            if copied == a["text"] or time.time() > deadline:
                break
        time.sleep(0.5)
        move(b)
        xdo("click", "1")
        time.sleep(0.6)
        xdo("key", "--window", window, "ctrl+v")
        time.sleep(0.6)
        move(c)
        xdo("click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(0.6)
        xdo("click", "3")
        time.sleep(0.4)
        # The list opens at the pointer: its first row is Cut.
        xdo("mousemove", "--window", window, c["wx"] + 30, c["wy"] + 12)
        time.sleep(0.1)
        xdo("click", "1")
        time.sleep(0.6)
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=env, input=marker.encode(), check=True,
                       timeout=20)
        # Away and back: the window takes the clipboard as the pointer
        # comes in.
        xdo("mousemove", "0", "1020")
        time.sleep(0.3)
        move(d)
        time.sleep(0.4)
        xdo("click", "1")
        time.sleep(0.6)
        xdo("key", "--window", window, "ctrl+v")
        time.sleep(0.5)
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
    return copied


def bold_spans(paragraph):
    """(start, end, bold) of each run."""
    spans, at = [], 0
    for run in paragraph.runs:
        spans.append((at, at + len(run.text), bool(run.bold)))
        at += len(run.text)
    return spans


def all_bold(paragraph, start, length):
    return all(bold for (s, e, bold) in bold_spans(paragraph) if s < start + length and e > start)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    wanted = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    # The dumps and edits beside the window run in one batch.
    kelmo_check.share(kelmo)
    import docx
    server, display = window_check.start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    failures, outs, markers, done = [], [], [], 0
    try:
        for n, (path, kelmo_paragraphs) in enumerate(window_check.pick_files(kelmo)):
            if done >= wanted:
                break
            try:
                model = typing.blocks(path, kelmo_paragraphs)
            except Exception:  # noqa: BLE001 - python-docx refuses some files kelmo opens
                continue
            paper = window_check.words_of_page_one(kelmo, path)[0]
            if model is None or not paper or paper[0] * window_check.PX > window_check.WINDOW[0]:
                continue
            steps = pick_words(kelmo, path, model, n)
            if not steps:
                continue
            name = os.path.relpath(path, os.path.dirname(os.path.dirname(path)))
            print("%s: words %s" % (name, ", ".join(repr(s["text"]) for s in steps)), flush=True)
            out = os.path.join(work, "menu%d.docx" % done)
            marker = "outsidemk%d" % done
            copied = session(kelmo, env, path, out, steps, marker)
            done += 1
            a, b, c, d = steps
            if copied != a["text"]:
                failures.append("%s: the X clipboard holds %r after Control+C on %r" % (name, copied, a["text"]))
            if not os.path.exists(out):
                failures.append("%s: Control+S saved nothing" % name)
                continue
            # The edits, applied to F's paragraphs (each in its own one).
            typing.apply_type(model, b["block"], b["at"], a["text"])
            typing.apply_delete(model, c["block"], c["off"], len(c["text"]))
            typing.apply_type(model, d["block"], d["at"], marker)
            document = docx.Document(out)
            got = [p.text for p in document.paragraphs]
            want = [blk[1] for blk in model if blk[0] == "p"]
            if got != want:
                at = next((i for i, (g, w) in enumerate(zip(got, want)) if g != w), min(len(got), len(want)))
                failures.append("%s: paragraph %d is %r, expected %r" % (
                    name, at, got[at] if at < len(got) else None, want[at] if at < len(want) else None))
                continue
            index = {i: k for k, i in enumerate(i for i, blk in enumerate(model) if blk[0] == "p")}
            # Each edit stands before the earlier ones in the text; the
            # paragraphs keep their indexes (no edit adds or joins one).
            later = [(c["block"], c["off"], -len(c["text"])), (d["block"], d["at"], len(marker))]
            places = (("bold word", a["block"], shifted(a["block"], a["off"], [(b["block"], b["at"], len(a["text"]))]
                                                            + later)),
                      ("pasted copy", b["block"], shifted(b["block"], b["at"], later)))
            for what, block, start in places:
                if not all_bold(document.paragraphs[index[block]], start, len(a["text"])):
                    failures.append("%s: the %s %r is not bold" % (name, what, a["text"]))
            outs.append(out)
            markers.append(marker)
    finally:
        server.terminate()
        server.wait(timeout=10)
    if done < wanted:
        failures.append("only %d files could be planned, %d wanted" % (done, wanted))
    pdfs = libreoffice.convert(outs, "pdf", os.path.join(work, "pdf"), timeout=600) if outs else {}
    for out, marker in zip(outs, markers):
        pdf = pdfs.get(os.path.abspath(out))
        if not pdf or not os.path.exists(pdf):
            failures.append("%s: LibreOffice made no PDF" % out)
            continue
        text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
        if marker not in text.replace("\n", " "):
            failures.append("%s: LibreOffice's PDF lacks %r" % (out, marker))
    print("%d files: copy, bold, paste, menu cut and outside paste" % done)
    for f in failures:
        print("FAIL: " + f)
    kelmo_check.end_shared()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
