"""kelmo view's formatting keys under Xvfb: on corpus DOCX files a word of
page 1 that is not bold, italic or underlined yet is double-clicked,
Control + B, I and U and one of Control + E, R, J (or R and then L) pressed,
then Control + S; python-docx reads every run of that word bold, italic and
underlined and its paragraph with the alignment the last key asked (left:
its own, or its style's when it has none). And Control + X on a
double-clicked word: `xclip -o -selection clipboard` gives the word, and
python-docx reads the saved body's text as the source's with that one
occurrence of the word taken out.

Usage: view_format_keys_xvfb.py KELMO WORKDIR
"""

import math
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import view_window_xvfb as vw  # noqa: E402

FILES = ["poi/document/SampleDoc.docx", "poi/document/footnotes.docx", "generated/gen-docx-pydocx-sections.docx"]
# Each file with the alignment keys pressed and the alignment they leave.
CASES = [(FILES[0], ("ctrl+e",), 1), (FILES[1], ("ctrl+r",), 2), (FILES[2], ("ctrl+j",), 3),
         (FILES[0], ("ctrl+r", "ctrl+l"), 0)]


def _effective(run, paragraph, name):
    value = getattr(run.font, name)
    for style in (run.style, paragraph.style):
        while value is None and style is not None:
            value = getattr(style.font, name)
            style = style.base_style
    return bool(value)


def plain_words(path):
    """Words of the source's runs that are not bold, italic or underlined
    (the keys then turn each on)."""
    import docx
    found, marked = set(), set()
    for paragraph in docx.Document(path).paragraphs:
        for run in paragraph.runs:
            words = set(run.text.split())
            if any(_effective(run, paragraph, n) for n in ("bold", "italic", "underline")):
                marked |= words
            else:
                found |= words
    return found - marked


def _alignment(paragraph):
    """The paragraph's alignment, its style chain's when it has none;
    left when none says."""
    value = paragraph.paragraph_format.alignment
    style = paragraph.style
    while value is None and style is not None:
        value = style.paragraph_format.alignment
        style = style.base_style
    return 0 if value is None else int(value)


def _body_text(path):
    """Every paragraph of the body in order (tables' too), one a line."""
    import docx
    from docx.oxml.ns import qn
    from docx.text.paragraph import Paragraph
    document = docx.Document(path)
    return "\n".join(Paragraph(p, document._body).text for p in document.element.body.iter(qn("w:p")))


def _start_view(kelmo, env, path, out):
    view = subprocess.Popen([kelmo, "view", path, "-o", out], env=env, stderr=subprocess.PIPE)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=env,
                                check=True, capture_output=True, text=True, timeout=60).stdout.split()[0]
    except BaseException:
        _stop_view(view)
        raise
    time.sleep(1.0)
    return view, window


def _stop_view(view):
    view.terminate()
    try:
        view.wait(timeout=20)
    except subprocess.TimeoutExpired:
        view.kill()
        view.wait()


def _wait_for(out):
    for _ in range(100):
        if os.path.exists(out):
            break
        time.sleep(0.1)
    time.sleep(0.3)


def cut_by_key(kelmo, env, work, name):
    """Control + X on a double-clicked word; a failure or None."""
    path = os.path.join(kelmo_check.corpus(), name)
    found = word_on_page_one(kelmo, path)
    if not found:
        return "%s: no word to click on page 1" % name
    word, wx, wy = found
    out = os.path.join(work, "cut.docx")
    view, window = _start_view(kelmo, env, path, out)
    copied = None
    try:
        def xdo(*args):
            subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)
        xdo("mousemove", "--window", window, wx, wy)
        time.sleep(0.1)
        xdo("click", "--repeat", "2", "--delay", "120", "1")
        time.sleep(0.5)
        xdo("key", "--window", window, "ctrl+x")
        deadline = time.time() + 10
        while copied != word and time.time() < deadline:
            time.sleep(0.25)
            done = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                                  timeout=20)
            copied = done.stdout.decode("utf-8", "replace") if done.returncode == 0 else None
        xdo("key", "--window", window, "ctrl+s")
        _wait_for(out)
    finally:
        _stop_view(view)
    if copied != word:
        return "%s: the X clipboard holds %r after Control + X on %r" % (name, copied, word)
    if not os.path.exists(out):
        return "%s: Control + S saved nothing after Control + X" % name
    before, after = _body_text(path), _body_text(out)
    if not any(before[i:i + len(word)] == word and before[:i] + before[i + len(word):] == after
               for i in range(len(before))):
        return "%s: the saved text is not the source's less one %r (%d characters, %d before)" % (
            name, word, len(after), len(before))
    return None


def word_on_page_one(kelmo, path):
    paper, words = vw.words_of_page_one(kelmo, path)
    if not paper or paper[0] * vw.PX > vw.WINDOW[0]:
        return None
    page_x = math.floor((vw.WINDOW[0] - paper[0] * vw.PX) / 2)
    plain = plain_words(path)
    candidates = [w for w in words if w[4].isascii() and w[4].isalpha() and len(w[4]) >= 4
                  and w[3] * vw.PX < 700 and w[4] in plain][:6]
    points = vw.click_points(kelmo, path, page_x, candidates)
    for c in candidates:
        if (c[0], c[1]) in points:
            wx, wy, _ = points[(c[0], c[1])]
            return c[4], wx, wy
    return None


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    import docx
    server, display = vw.start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    failures, done, cut = [], 0, None
    try:
        for n, (name, keys, alignment) in enumerate(CASES):
            path = os.path.join(kelmo_check.corpus(), name)
            found = word_on_page_one(kelmo, path)
            if not found:
                failures.append("%s: no word to click on page 1" % name)
                continue
            word, wx, wy = found
            out = os.path.join(work, "keys%d.docx" % n)
            view, window = _start_view(kelmo, env, path, out)
            try:
                def xdo(*args):
                    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)
                xdo("mousemove", "--window", window, wx, wy)
                time.sleep(0.1)
                xdo("click", "--repeat", "2", "--delay", "120", "1")
                time.sleep(0.5)
                for each in ("ctrl+b", "ctrl+i", "ctrl+u") + keys + ("ctrl+s",):
                    xdo("key", "--window", window, each)
                    time.sleep(0.2)
                _wait_for(out)
            finally:
                _stop_view(view)
            if not os.path.exists(out):
                failures.append("%s: Control + S saved nothing" % name)
                continue
            document = docx.Document(out)
            hits = []
            for paragraph in document.paragraphs:
                for run in paragraph.runs:
                    if run.text and word.startswith(run.text) or run.text == word or (
                            run.text and run.text in word and run.font.bold):
                        hits.append((paragraph, run))
            formatted = [(p, r) for p, r in hits if r.font.bold and r.font.italic and r.font.underline]
            if not formatted or "".join(r.text for _, r in formatted) != word:
                failures.append("%s: %r is not one bold, italic, underlined piece: %r" % (
                    name, word, [(r.text, r.font.bold, r.font.italic, r.font.underline) for _, r in hits][:8]))
                continue
            paragraph = formatted[0][0]
            got = paragraph.paragraph_format.alignment if alignment else _alignment(paragraph)
            if got is None or int(got) != alignment:
                failures.append("%s: %s left the paragraph of %r aligned %r" % (name, " ".join(keys), word, got))
                continue
            done += 1
        cut = cut_by_key(kelmo, env, work, FILES[1])
        if cut:
            failures.append(cut)
    finally:
        server.terminate()
        server.wait()
    for failure in failures:
        print("FAIL: " + failure)
    print("%d of %d cases: the word formatted by the keys and saved; Control + X %s" % (
        done, len(CASES), "failed" if cut else "cut the word"))
    sys.exit(1 if failures or not done else 0)


if __name__ == "__main__":
    main()
