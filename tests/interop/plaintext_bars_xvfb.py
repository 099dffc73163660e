"""plaintext_bars_xvfb.py OFFICE KELMO WORK: see plaintext_bars_xvfb.sh."""
import os
import re
import shutil
import subprocess
import sys
import time

import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
SOURCE = "/usr/share/common-licenses/GPL-3"
with open(SOURCE, "rb") as f:
    ORIGINAL = f.read().decode("utf-8")
MATCHES = [m.start() for m in re.finditer("License", ORIGINAL, re.I)]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def replaced(text, starts, by="Licence"):
    """TEXT with the seven-letter matches at STARTS replaced by BY."""
    out, at = [], 0
    for start in sorted(starts):
        out.append(text[at:start])
        out.append(by)
        at = start + len("License")
    out.append(text[at:])
    return "".join(out)


def changed(saved, text):
    """Which of TEXT's matches SAVED replaced (for a failure's message)."""
    return [k for k, m in enumerate(re.finditer("Licen[cs]e", saved, re.I)) if m.group(0) == "Licence"]


def one_idiom(idiom, display):
    root = os.path.join(WORK, idiom)
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True, timeout=120)
    saved = os.path.join(root, "Documents", "GPL-3.txt")
    shutil.copyfile(SOURCE, saved)
    os.chmod(saved, 0o600)
    tree = os.path.join(WORK, "tree-%s.jsonl" % idiom)
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
    log = open(os.path.join(WORK, "stderr-%s.txt" % idiom), "wb")
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom], env=env, stderr=log)

    def xdo(*arguments):
        subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=60)

    def click(point):
        xvfb.wait_still(display, interval=0.25)
        xdo("mousemove", str(point[0]), str(point[1]), "click", "1")

    def tap(text=None, kind=None, tag=None):
        click(xvfb.find_view(tree, text, kind, tag))

    def views(kind=None, tag=None):
        return [v for v in xvfb.shown_views(tree) if (kind is None or v["type"] == kind)
                and (tag is None or v["tag"] == tag)]

    def segment(tag, index, count):
        """The centre of segment INDEX of the COUNT equal segments of the
        control tagged TAG (its segments are of equal widths here)."""
        xvfb.find_view(tree, tag=tag)
        v = views(tag=tag)[-1]
        return (int(v["x"] + v["w"] * (index + 0.5) / count), int(v["y"] + v["h"] / 2))

    def save():
        """The bar's Save; the saved bytes decoded once they change."""
        before = os.stat(saved).st_mtime_ns
        if idiom == "phone":
            # File: the toolbar's first item, an image without a label.
            item = [v for v in views("UIBarItemView") if v["y"] > 500][0]
            click((int(item["x"] + item["w"] / 2), int(item["y"] + item["h"] / 2)))
            tap("Save")
        else:
            # Save As is offered: the segment's prompt, whose focus ends
            # the search bar.
            click(segment(3101, 0, 1))
            xvfb.find_view(tree, "Save the current file, or choose another filename to save as.")
            tap("Save", "UIButton")
        if not xvfb.wait_until(lambda: os.stat(saved).st_mtime_ns != before, timeout=60):
            shot = os.path.join(WORK, "%s-unsaved.png" % idiom)
            subprocess.run(["import", "-window", "root", shot], env=env, timeout=60)
            state = "ended" if office.poll() is not None else "running"
            fail("%s: Save did not write the file (%s; kelmo-office %s)" % (idiom, shot, state))
        time.sleep(0.5)
        with open(saved, "rb") as f:
            data = f.read()
        if b"\r" in data:
            fail("%s: the saved text's line ends changed" % idiom)
        return data.decode("utf-8")

    def undo_redo(index):
        if idiom == "phone":
            tap(("Undo", "Redo")[index])
        else:
            click(segment(3104, index, 2))

    try:
        xdo("search", "--sync", "--onlyvisible", "--name", "Kelmo")
        if idiom == "pad":
            tap("Open")
        tap("Local Files")
        tap("GPL-3")
        xvfb.find_view(tree, type="DocumentView", timeout=120)
        # Find: the phone's toolbar item, the pad's Search segment.
        if idiom == "phone":
            tap("Find")
        else:
            click(segment(3102, 0, 1))
        xvfb.find_view(tree, tag=20006)
        xvfb.wait_still(display, interval=0.25)
        xdo("type", "License")
        # The bar searches 0.7 s after the typing (the first match), then
        # Return goes to the second and Next twice to the fourth, which
        # Replace, on the row the tab shows, replaces.
        time.sleep(1.5)
        xvfb.wait_still(display, interval=0.25)
        xdo("key", "Return")
        bar = views(tag=20006)[-1]
        prev_next = [v for v in views("UISegmentedControl") if bar["y"] <= v["y"] <= bar["y"] + bar["h"]][-1]
        for _ in range(2):
            click((int(prev_next["x"] + prev_next["w"] * 0.75), int(prev_next["y"] + prev_next["h"] / 2)))
        # The tab over the bar's left end shows the replace row.
        tab = [v for v in views("UIButton") if v["y"] + v["h"] <= bar["y"] + 2][-1]
        click((int(tab["x"] + tab["w"] / 2), int(tab["y"] + tab["h"] / 2)))
        xvfb.find_view(tree, "Replace All")
        fields = [v for v in views("UITextField")]
        click((int(fields[-1]["x"] + fields[-1]["w"] / 2), int(fields[-1]["y"] + fields[-1]["h"] / 2)))
        xvfb.wait_still(display, interval=0.25)
        xdo("type", "Licence")
        tap("Replace", "UIButton")
        once = replaced(ORIGINAL, [MATCHES[3]])
        got = save()
        if got != once:
            fail("%s: Replace after Return and two Next replaced the matches %s, not the fourth" % (
                idiom, changed(got, ORIGINAL)))
        if idiom == "pad":
            # The prompt took the bar away; the bar's Undo and Redo
            # segments step the replacement, and Control+F brings it back
            # at once (the text has the keys again after the prompt).
            undo_redo(0)
            if save() != ORIGINAL:
                fail("pad: Undo did not take the replacement back")
            undo_redo(1)
            if save() != once:
                fail("pad: Redo did not give the replacement back")
            xvfb.wait_still(display, interval=0.25)
            xdo("key", "ctrl+f")
            try:
                xvfb.find_view(tree, tag=20006, timeout=30)
            except RuntimeError:
                fail("pad: Control+F after the Save prompt brought no search bar")
            xvfb.wait_still(display, interval=0.25)
            xdo("type", "License")
            time.sleep(1.5)
            bar = views(tag=20006)[-1]
            tab = [v for v in views("UIButton") if v["y"] + v["h"] <= bar["y"] + 2][-1]
            click((int(tab["x"] + tab["w"] / 2), int(tab["y"] + tab["h"] / 2)))
            xvfb.find_view(tree, "Replace All")
            fields = [v for v in views("UITextField")]
            click((int(fields[-1]["x"] + fields[-1]["w"] / 2), int(fields[-1]["y"] + fields[-1]["h"] / 2)))
            xvfb.wait_still(display, interval=0.25)
            xdo("type", "Licence")
        # The option groups: "Case sensitive" and "Whole Word"; on the pad a
        # popover a tap beside it closes, the phone pushes them as a screen
        # its back button leaves.
        bar = views(tag=20006)[-1]
        options = [v for v in views("UIButton") if bar["y"] <= v["y"] <= bar["y"] + bar["h"] and not v.get("text")]
        click((int(options[0]["x"] + options[0]["w"] / 2), int(options[0]["y"] + options[0]["h"] / 2)))
        tap("Case sensitive", "UILabel")
        tap("Whole Word", "UILabel")
        if idiom == "phone":
            back = [v for v in views("BackButton")]
            if not back:
                fail("phone: the options screen has no back button")
            click((int(back[-1]["x"] + back[-1]["w"] / 2), int(back[-1]["y"] + back[-1]["h"] / 2)))
        else:
            click((20, 1000))
        xvfb.wait_still(display, interval=0.25)
        if "Whole Word" in [v.get("text") for v in views("UILabel")]:
            fail("%s: the options stayed after %s" % (idiom, "their back button" if idiom == "phone" else "a tap beside them"))
        xvfb.find_view(tree, tag=20006, timeout=5)
        whole = [m.start() for m in re.finditer(r"\bLicense\b", once)]
        tap("Replace All", "UIButton")
        if idiom == "phone":
            after = [m for m in whole if m >= MATCHES[3] + len("Licence")]
            want = "Replaced %d items" % len(after)
            try:
                xvfb.find_view(tree, want, timeout=30)
            except RuntimeError as e:
                fail("%s: no alert %r: %s" % (idiom, want, e))
        else:
            # The run goes from wherever the bar's search left the caret to
            # the end: the alert's N are the last N whole-word matches.
            said = None
            deadline = time.time() + 30
            while said is None and time.time() < deadline:
                texts = [v.get("text") or "" for v in xvfb.shown_views(tree)]
                said = next((t for t in texts if re.fullmatch(r"Replaced \d+ items", t)), None)
                time.sleep(0.3)
            if said is None:
                fail("pad: no alert \"Replaced N items\"")
            count = int(said.split()[1])
            if not 0 < count <= len(whole):
                fail("pad: %r for %d whole-word matches" % (said, len(whole)))
            after = whole[len(whole) - count:]
        tap("OK")
        everything = replaced(once, after)
        if save() != everything:
            fail("%s: the text saved after Replace All is not Python's case-sensitive whole-word replacement" % idiom)
        undo_redo(0)
        if save() != replaced(once, after[:-1]):
            fail("%s: Undo did not take back the last replacement alone" % idiom)
        undo_redo(1)
        if save() != everything:
            fail("%s: Redo did not give the replacement back" % idiom)
        if office.poll() is not None:
            fail("%s: kelmo-office ended" % idiom)
    finally:
        office.terminate()
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()
    print("%s: ok (%d matches)" % (idiom, len(MATCHES)))


def main():
    server, display = xvfb.start_xvfb("1280x1100x24")
    try:
        for idiom in os.environ.get("KELMO_IDIOMS", "phone pad").split():
            one_idiom(idiom, display)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
