"""The document editor's find and replace in kelmo view's window under Xvfb,
for each idiom, on a corpus DOCX, against a Python reference of the find
bar's match rules over python-docx's paragraph texts (a paragraph mark
between paragraphs; case-insensitive matches of the whole term, not
overlapping; "Case sensitive" keeps those of the term's case; "Whole Word"
those with no ASCII letter or digit on either side):
  1. Control+F, the term typed, the bar's 0.7 s timer waited out; Return
     once a match, round the list and two more (next on the last starts
     over at the first); the bar's previous segment once; Escape hides the
     bar and "MKNAV" typed replaces the match then selected: the match the
     reference's list gives at that place.
  2. Control+F again, "Case sensitive" and "Whole Word" chosen in the
     options, the term typed in its case, the replace row opened, a
     replacement typed, Replace once (the first valid match), Replace All:
     the alert says the reference's count. Control+S: python-docx reads
     the reference's replacement of those matches.
  3. Escape, one Control+Z, Control+S: the Replace All is gone as one
     step, the single Replace kept; a second Control+Z, Control+S: the
     text after step 1.

Usage: document_find_xvfb.py KELMO CORPUS WORKDIR
"""

import os
import re
import subprocess
import sys
import time

import docx

import xvfb

KELMO, CORPUS, WORK = sys.argv[1:4]
SOURCE = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
WORD = re.compile(r"[A-Za-z0-9]")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def matches(paragraphs, term, case=False, whole=False):
    """(paragraph, start, end) of every valid match, in document order."""
    text = "".join(p + "\r" for p in paragraphs)
    spaced = text.replace("\r", " ")
    starts, at = [], 0
    for p in paragraphs:
        starts.append(at)
        at += len(p) + 1
    found = []
    for m in re.finditer(re.escape(term), spaced, re.IGNORECASE):
        s, e = m.start(), m.end()
        if case and text[s:e] != term:
            continue
        if whole and ((s > 0 and WORD.match(text[s - 1])) or (e < len(text) - 1 and WORD.match(text[e]))):
            continue
        i = max(k for k, st in enumerate(starts) if st <= s)
        found.append((i, s - starts[i], e - starts[i]))
    return found


def replaced(paragraphs, spots, by):
    out = list(paragraphs)
    for i, s, e in sorted(spots, reverse=True):
        out[i] = out[i][:s] + by + out[i][e:]
    return out


def saved_text(path):
    return [p.text for p in docx.Document(path).paragraphs]


class Window:
    def __init__(self, idiom, out, display):
        self.tree = os.path.join(WORK, "tree-%s.jsonl" % idiom)
        self.display = display
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree)
        self.out = out
        self.process = subprocess.Popen([KELMO, "view", SOURCE, "-o", out, "--idiom", idiom], env=self.env,
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                                     env=self.env, check=True, capture_output=True, text=True,
                                     timeout=120).stdout.split()[0]
        xvfb.find_view(self.tree, tag=20002, timeout=120)
        xvfb.wait_still(display, timeout=120)
        # Typed keys go to the window under the pointer (no window manager).
        self.xdo("mousemove", "--window", self.window, 20, 20)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=60)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", "--window", self.window, k)
            xvfb.wait_still(self.display, timeout=120)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point):
        self.xdo("mousemove", "--window", self.window, point[0], point[1], "click", "1")
        xvfb.wait_still(self.display, timeout=120)

    def views(self):
        return xvfb.shown_views(self.tree)

    def bar(self, shown=True, timeout=60):
        """The find bar's view (tag 20006), waited for; or its absence."""
        deadline = time.time() + timeout
        while True:
            bars = [v for v in self.views() if v["tag"] == 20006]
            if bool(bars) == shown:
                return bars[-1] if bars else None
            if time.time() > deadline:
                fail("the find bar is %s" % ("not shown" if shown else "still shown"))
            time.sleep(0.1)

    def inside(self, bar, kind):
        return [v for v in self.views() if v["type"] == kind and bar["y"] <= v["y"] + v["h"] / 2 <= bar["y"] + bar["h"]
                and bar["x"] <= v["x"] + v["w"] / 2 <= bar["x"] + bar["w"]]

    def save(self):
        before = os.stat(self.out).st_mtime_ns if os.path.exists(self.out) else None
        self.key("ctrl+s")
        deadline = time.time() + 120
        while time.time() < deadline:
            if os.path.exists(self.out) and os.stat(self.out).st_mtime_ns != before:
                time.sleep(0.2)
                return saved_text(self.out)
            time.sleep(0.1)
        fail("Control+S wrote nothing to %s" % self.out)

    def end(self):
        self.process.terminate()
        try:
            return self.process.communicate(timeout=30)[1]
        except subprocess.TimeoutExpired:
            self.process.kill()
            return ""


def centre(v):
    return (int(v["x"] + v["w"] / 2), int(v["y"] + v["h"] / 2))


def one_idiom(idiom, display):
    original = saved_text(SOURCE)
    term = "column"
    spots = matches(original, term)
    if len(spots) < 4:
        fail("the reference finds %d matches of %r" % (len(spots), term))
    out = os.path.join(WORK, "%s.docx" % idiom)
    w = Window(idiom, out, display)
    try:
        # 1. Next round the list and two more, previous once.
        w.key("ctrl+f")
        bar = w.bar()
        w.type(term)
        # The search begins 0.7 s after the last key, on the window's own
        # loop, which a loaded machine runs late: the Returns wait for it
        # (once, under load, they landed one match early).
        time.sleep(2.0)
        xvfb.wait_still(display, timeout=120)
        for _ in range(len(spots) + 2):
            w.key("Return")
        w.bar()
        segments = w.inside(bar, "UISegmentedControl")
        if not segments:
            fail("%s: no previous/next control in the bar" % idiom)
        s = segments[0]
        w.click((int(s["x"] + s["w"] / 4), int(s["y"] + s["h"] / 2)))
        w.key("Escape")
        w.bar(shown=False)
        w.type("MKNAV")
        index = (len(spots) + 2 - 1) % len(spots)
        navigated = replaced(original, [spots[index]], "MKNAV")
        got = w.save()
        if got != navigated:
            fail("%s: after next and previous the typed text landed elsewhere: %r, not %r"
                 % (idiom, [p for p in got if "MKNAV" in p], [p for p in navigated if "MKNAV" in p]))

        # 2. The options, Replace, Replace All.
        term = "Column"
        w.key("ctrl+f")
        bar = w.bar()
        buttons = [v for v in w.inside(bar, "UIButton")]
        if not buttons:
            fail("%s: no options button in the bar" % idiom)
        w.click(centre(buttons[0]))
        for choice in ("Case sensitive", "Whole Word"):
            w.click(xvfb.find_view(w.tree, text=choice, timeout=60))
        back = [v for v in w.views() if v["type"] in ("UIButton", "UINavigationButton") and v.get("text")
                and v["y"] < 80] if idiom == "phone" else []
        if back:
            w.click(centre(back[0]))
        else:
            # The popover (the pad's, and the phone's in this window, which
            # has no navigation stack to push on) goes with a click on the
            # button again.
            w.click(centre(buttons[0]))
        bar = w.bar()
        fields = w.inside(bar, "UITextField")
        if not fields:
            fail("%s: no find field in the bar" % idiom)
        w.click(centre(fields[0]))
        w.type(term)
        time.sleep(0.8)
        xvfb.wait_still(display, timeout=120)
        valid = matches(navigated, term, case=True, whole=True)
        tabs = [v for v in w.views() if v["type"] == "UIButton" and v["y"] + v["h"] <= bar["y"] + 2
                and v["y"] >= bar["y"] - 40]
        if not tabs:
            fail("%s: no replace tab over the bar" % idiom)
        w.click(centre(tabs[-1]))
        fields = [v for v in w.views() if v["type"] == "UITextField" and v.get("text") != term]
        if not fields:
            fail("%s: the replace row shows no field" % idiom)
        w.click(centre(fields[-1]))
        w.type("Pillar")
        w.click(xvfb.find_view(w.tree, text="Replace", timeout=60))
        once = replaced(navigated, [valid[0]], "Pillar")
        w.click(xvfb.find_view(w.tree, text="Replace All", timeout=60))
        message = "Replaced %d items" % (len(valid) - 1)
        try:
            xvfb.find_view(w.tree, text=message, timeout=60)
        except RuntimeError as error:
            fail("%s: %s" % (idiom, error))
        w.click(xvfb.find_view(w.tree, text="OK", timeout=60))
        everything = replaced(navigated, valid, "Pillar")
        got = w.save()
        if got != everything:
            fail("%s: after Replace and Replace All python-docx reads %r, not %r" % (idiom, got[10:13],
                                                                                   everything[10:13]))

        # 3. One undo a command.
        w.key("Escape")
        w.bar(shown=False)
        w.key("ctrl+z")
        got = w.save()
        if got != once:
            fail("%s: one Control+Z gives %r, not %r" % (idiom, got[10:13], once[10:13]))
        w.key("ctrl+z")
        got = w.save()
        if got != navigated:
            fail("%s: a second Control+Z gives %r, not %r" % (idiom, got[10:13], navigated[10:13]))
    finally:
        errors = w.end()
    print("%s: ok (%d matches of %r; %d replaced at once)" % (idiom, len(spots), "column", len(valid) - 1))
    return errors


server, display = xvfb.start_xvfb("1280x1100x24")
try:
    for idiom in os.environ.get("KELMO_FIND_IDIOMS", "pad,phone").split(","):
        one_idiom(idiom, display)
finally:
    server.terminate()
    server.wait()
print("ok")
