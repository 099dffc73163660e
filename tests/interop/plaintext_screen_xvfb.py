"""The plain-text editor screen of kelmo-office under Xvfb, for each idiom.
Documents holds the corpus's UTF-8 text, a Debian licence text, a 3 MB
text made here and a UTF-16LE text with CR line ends made by iconv. Each is
tapped in "Local Files" and opens in the plain-text screen, the busy
screen's "Opening..." shown (read from the window's view tree) for the
files over 30,720 bytes and never for the others; on the phone
the window equals the harness's render of the same screen (kelmo container
browse ... --wait --png), on the pad each window equals the pad shell's
golden render of it; the wheel scrolls to the end, where the last text
ends half a view above the bottom (the room the view leaves below the
document); Control and the wheel zoom the text in three steps and out one,
the line at the top staying there (the text view's shown lines read from
the view tree); Control+W
closes without a prompt, and every file's bytes are unchanged (sha256). The
phone's window, sized to 1 x 1 and to 10,000 x 10,000 and back, shows the
same screen as before."""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

import xvfb

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
PHONE = (375, 667)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def kelmo(*arguments):
    result = subprocess.run([KELMO, "container"] + list(arguments), capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        fail("kelmo container %s: %s" % (" ".join(arguments), result.stderr.strip()))
    return result.stdout


def browse(root, steps, png=None, wait=None):
    arguments = ["browse", root] + steps + ["--json"] + (["--png", png] if png else []) + (
        ["--wait", str(wait)] if wait is not None else [])
    out = kelmo(*arguments)
    return json.loads(out) if out.strip() else None


def row_centre(result, title):
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in %s" % (title, result))


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + list(arguments), env=dict(os.environ, DISPLAY=display), check=True, timeout=120)


def screenshot(display, path, size):
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % size, "+repage", path],
                   env=dict(os.environ, DISPLAY=display), check=True, timeout=60)


def differing_pixels(a, b):
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "1%", a, b, "null:"], capture_output=True, text=True)
    try:
        return float(result.stderr.split()[0])
    except (ValueError, IndexError):
        fail("compare: %s" % result.stderr)


def dark_rows(path, top, bottom):
    """The rows between top and bottom holding a dark (text) pixel."""
    image = Image.open(path).convert("L")
    width = image.size[0]
    pixels = image.load()
    return [y for y in range(top, min(bottom, image.size[1])) if any(pixels[x, y] < 100 for x in range(width))]


def make_files(documents):
    files = {}
    shutil.copyfile(os.path.join(CORPUS, "generated", "gen-text-utf8.txt"), os.path.join(documents, "utf8.txt"))
    files["utf8"] = "utf8.txt"
    shutil.copyfile("/usr/share/common-licenses/GPL-3", os.path.join(documents, "GPL-3.txt"))
    files["GPL-3"] = "GPL-3.txt"
    with open("/usr/share/common-licenses/GPL-3", "rb") as f:
        licence = f.read()
    with open(os.path.join(documents, "big.txt"), "wb") as f:
        written = 0
        while written < 3 * 1024 * 1024:
            f.write(licence)
            written += len(licence)
    files["big"] = "big.txt"
    # UTF-16LE with its mark and CR line ends.
    crlf = subprocess.run(["iconv", "-f", "UTF-8", "-t", "UTF-16LE"], input=licence[:4000].replace(b"\n", b"\r"),
                          capture_output=True, check=True).stdout
    with open(os.path.join(documents, "utf16.txt"), "wb") as f:
        f.write(b"\xff\xfe" + crlf)
    files["utf16"] = "utf16.txt"
    for name in files.values():
        os.chmod(os.path.join(documents, name), 0o600)
    return files


def tree_path(idiom):
    return os.path.join(WORK, "tree-%s.txt" % idiom)


def launch(root, idiom, display):
    tree = tree_path(idiom)
    if os.path.exists(tree):
        os.remove(tree)
    office = subprocess.Popen([OFFICE, "--container", root, "--idiom", idiom],
                              env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree), stderr=subprocess.PIPE,
                              text=True, errors="replace")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"],
                   env=dict(os.environ, DISPLAY=display), check=True, capture_output=True, timeout=60)
    time.sleep(1.0)
    return office


def watch_opening(idiom, title, name, documents):
    """Polls the window's view tree from the tap on the file until the text
    view shows with no busy screen: "Opening..." must have been shown for
    a file over 30,720 bytes and never for a smaller one."""
    size = os.path.getsize(os.path.join(documents, name))
    seen, deadline = False, time.time() + 120
    while time.time() < deadline:
        try:
            views = xvfb.shown_views(tree_path(idiom))
        except (OSError, ValueError):
            views = []
        opening = any(v.get("text") == "Opening..." for v in views)
        seen = seen or opening
        if not opening and any(v["type"] == "DocumentView" for v in views):
            break
        time.sleep(0.02)
    else:
        fail("%s %s: the text view did not show" % (idiom, title))
    if seen != (size > 30720):
        fail("%s %s (%d bytes): \"Opening...\" %s" % (idiom, title, size, "shown" if seen else "never shown"))


def shown_lines(idiom):
    """The text view's shown lines from the window's view tree, the one at
    its top edge first."""
    try:
        views = [v for v in xvfb.shown_views(tree_path(idiom)) if v["type"] == "DocumentView"]
    except (OSError, ValueError):
        return []
    return views[-1].get("text", "").split("\n") if views else []


def top_line_before_zoom(display, idiom):
    """The line at the view's top edge, after wheel steps up past blank
    lines (a blank line names no place in the text)."""
    for _ in range(20):
        xvfb.wait_still(display, interval=0.5)
        lines = shown_lines(idiom)
        if lines and len(lines[0].strip()) >= 8:
            return lines[0]
        xdo(display, "click", "4")
    fail("%s: no line with text came to the top" % idiom)


def check_top_line(display, idiom, title, before, timeout):
    """After Control and the wheel, the line at the top edge holds the
    character that began the line at the top before (the text is broken
    again at the new size, so the line may begin earlier)."""
    xvfb.wait_still(display, timeout=timeout, interval=1.0)
    probe = before.strip()[:8]
    deadline = time.time() + 10
    while True:
        lines = shown_lines(idiom)
        if len(lines) >= 2:
            at = (lines[0] + lines[1]).find(probe)
            if 0 <= at < len(lines[0]):
                return
        if time.time() > deadline:
            fail("%s %s: after the zoom the top line is %r, not the one holding %r (the top line before: %r)"
                 % (idiom, title, lines[:2], probe, before))
        time.sleep(0.2)


def resize_round(display, idiom, title, render, shot, size):
    """The window sized to 1 x 1 and to 10,000 x 10,000, then back: the
    program lives through both and the screen is drawn again as the
    harness renders it."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo"], capture_output=True, text=True,
                           env=dict(os.environ, DISPLAY=display), timeout=60)
    window = found.stdout.split()[0]
    for width, height in ((1, 1), (10000, 10000), size):
        xdo(display, "windowsize", window, str(width), str(height))
        xvfb.wait_still(display, timeout=120, interval=1.0)
    deadline = time.time() + 60
    while True:
        screenshot(display, shot, size)
        differing = differing_pixels(shot, render)
        if differing == 0 or time.time() > deadline:
            break
        time.sleep(1.0)
    if differing > 0:
        fail("%s %s: after the window was 1 x 1 and 10,000 x 10,000 it differs from the harness's render in %d "
             "pixels (%s)" % (idiom, title, differing, shot))


def finish(office):
    office.terminate()
    try:
        _, errors = office.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        office.kill()
        fail("the program did not end")
    return errors


# The pad's window against the harness's render of the same screen
# (ShellTests' PadShellTest.TextEditorInThePaneRenders).
PAD_GOLDEN = {"utf8": "text-utf8.png", "GPL-3": "text-GPL-3.png", "big": "text-big.png", "utf16": "text-utf16.png"}


def against_pad_golden(shot, title):
    """The pad window's 768 x 1024 points against the golden: no pixel more
    than 3 apart in a channel, the caret's blinking column left out."""
    import numpy as np
    golden_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "App", "Shell", "golden",
                               PAD_GOLDEN[title])
    golden = Image.open(golden_path).convert("RGB")
    window = Image.open(shot).convert("RGB").crop((0, 0) + golden.size)
    differs = np.abs(np.asarray(window, dtype=np.int16) - np.asarray(golden, dtype=np.int16)).max(axis=2) > 3
    # The caret blinks at the text's start.
    differs[88:120, 4:14] = False
    count = int(differs.sum())
    if count:
        ys, xs = np.nonzero(differs)
        fail("pad %s: %d pixels differ from the harness render %s, within x %d-%d, y %d-%d (%s)"
             % (title, count, golden_path, xs.min(), xs.max(), ys.min(), ys.max(), shot))
    print("pad %s: the window equals the harness render" % title)


def pad_file(display, root, title, name, top, listing):
    """The pad's split shell: the file tapped in its list opens in the
    plain-text screen beside it; the wheel and Control and the wheel move
    the text; Control+W closes it; the bytes stay."""
    documents = os.path.join(root, "Documents")
    before = digest(os.path.join(documents, name))
    office = launch(root, "pad", display)
    size = (1280, 1024)
    try:
        xdo(display, "mousemove", *map(str, xvfb.PAD_OPEN_BUTTON), "click", "1")
        time.sleep(1.0)
        xdo(display, "mousemove", "150", str(xvfb.browser_point("pad", row_centre(top, "Local Files"))[1]), "click",
            "1")
        time.sleep(1.0)
        listed = os.path.join(WORK, "pad-%s-list.png" % title)
        screenshot(display, listed, size)
        xdo(display, "mousemove", "150", str(xvfb.browser_point("pad", row_centre(listing, title))[1]), "click", "1")
        watch_opening("pad", title, name, documents)
        xvfb.wait_still(display, interval=0.5)
        shot = os.path.join(WORK, "pad-%s-window.png" % title)
        screenshot(display, shot, size)
        if differing_pixels(shot, listed) < 1000:
            fail("pad %s: the file did not open (%s)" % (title, shot))
        if title in PAD_GOLDEN:
            against_pad_golden(shot, title)
        xdo(display, "mousemove", "700", "500")
        xdo(display, "click", "--repeat", "40", "--delay", "5", "5")
        time.sleep(1.0)
        moved = os.path.join(WORK, "pad-%s-wheeled.png" % title)
        screenshot(display, moved, size)
        if title in ("GPL-3", "big", "utf16") and differing_pixels(moved, shot) < 1000:
            fail("pad %s: the wheel did not scroll (%s)" % (title, moved))
        top_before = top_line_before_zoom(display, "pad") if title in ("GPL-3", "big", "utf16") else None
        xdo(display, "keydown", "ctrl")
        xdo(display, "click", "--repeat", "3", "--delay", "150", "4")
        xdo(display, "click", "5")
        xdo(display, "keyup", "ctrl")
        if top_before is not None:
            check_top_line(display, "pad", title, top_before, 180 if title == "big" else 30)
        # Each step lays the whole text out again: the 3 MB one takes a
        # while in the sanitizer build.
        zoomed = os.path.join(WORK, "pad-%s-zoomed.png" % title)
        deadline = time.time() + (120 if title == "big" else 5)
        while True:
            time.sleep(1.0)
            screenshot(display, zoomed, size)
            if differing_pixels(zoomed, moved) >= 100 or time.time() > deadline:
                break
        if differing_pixels(zoomed, moved) < 100:
            fail("pad %s: Control and the wheel changed nothing (%s)" % (title, zoomed))
        xdo(display, "key", "ctrl+w")
        time.sleep(1.5)
        closed = os.path.join(WORK, "pad-%s-closed.png" % title)
        screenshot(display, closed, size)
        if differing_pixels(closed, zoomed) < 1000:
            fail("pad %s: Control+W did not close the screen (%s)" % (title, closed))
    finally:
        errors = finish(office)
    if digest(os.path.join(documents, name)) != before:
        fail("pad %s: the file changed; stderr %s" % (title, errors))
    print("pad %s: ok" % title)


def one_file(idiom, display, root, title, name, top, listing):
    documents = os.path.join(root, "Documents")
    before = digest(os.path.join(documents, name))
    office = launch(root, idiom, display)
    size = PHONE
    try:
        xdo(display, "mousemove", "150", str(row_centre(top, "Local Files")[1]), "click", "1")
        time.sleep(1.0)
        xdo(display, "mousemove", "150", str(row_centre(listing, title)[1]), "click", "1")
        watch_opening(idiom, title, name, documents)
        shot = os.path.join(WORK, "%s-%s-window.png" % (idiom, title))
        render = os.path.join(WORK, "%s-%s-harness.png" % (idiom, title))
        browse(root, ["Local Files", title], png=render, wait=2)
        # A long text's open takes longer on a loaded machine: the window is
        # compared again until it shows the screen or the time is up.
        deadline = time.time() + (90 if title == "big" else 20)
        while True:
            screenshot(display, shot, size)
            differing = differing_pixels(shot, render)
            if differing == 0 or time.time() > deadline:
                break
            time.sleep(1.0)
        if differing > 0:
            fail("%s %s: the window differs from the harness's render in %d pixels (%s, %s)"
                 % (idiom, title, differing, shot, render))
        if title == "utf16":
            resize_round(display, idiom, title, render, shot, size)
        # The document area: under the bar, above the toolbar.
        area_top, area_bottom = 64, size[1] - 44
        if not dark_rows(shot, area_top, area_bottom):
            fail("%s %s: no text drawn (%s)" % (idiom, title, shot))
        # The short text fills no view: nothing to scroll.
        if title in ("GPL-3", "utf16"):
            xdo(display, "mousemove", "180", "300")
            xdo(display, "click", "--repeat", "2500", "--delay", "2", "5")
            time.sleep(1.5)
            end = os.path.join(WORK, "%s-%s-end.png" % (idiom, title))
            screenshot(display, end, size)
            rows = dark_rows(end, area_top, area_bottom)
            middle = area_top + (area_bottom - area_top) / 2
            if not rows or rows[-1] > middle + 2 or rows[-1] < middle - 80:
                fail("%s %s: at the end the text ends at row %s, not just above the middle %d (%s)"
                     % (idiom, title, rows[-1] if rows else None, middle, end))
            # Control and the wheel: three steps in, one out; the line at
            # the top stays there (read back from the window's view tree).
            top_before = top_line_before_zoom(display, idiom)
            xdo(display, "keydown", "ctrl")
            xdo(display, "click", "--repeat", "3", "--delay", "150", "4")
            xdo(display, "click", "5")
            xdo(display, "keyup", "ctrl")
            check_top_line(display, idiom, title, top_before, 30)
            time.sleep(1.0)
            zoomed = os.path.join(WORK, "%s-%s-zoomed.png" % (idiom, title))
            screenshot(display, zoomed, size)
            if differing_pixels(zoomed, end) < 50:
                fail("%s %s: Control and the wheel changed nothing (%s)" % (idiom, title, zoomed))
        xdo(display, "key", "ctrl+w")
        time.sleep(1.5)
        closed = os.path.join(WORK, "%s-%s-closed.png" % (idiom, title))
        screenshot(display, closed, size)
        listed = os.path.join(WORK, "%s-%s-listing.png" % (idiom, title))
        browse(root, ["Local Files"], png=listed)
        if differing_pixels(closed, listed) > 2000:
            fail("%s %s: Control+W did not go back to the list (%s)" % (idiom, title, closed))
    finally:
        errors = finish(office)
    if digest(os.path.join(documents, name)) != before:
        fail("%s %s: the file changed; stderr %s" % (idiom, title, errors))
    if any(entry.startswith("._") for entry in os.listdir(documents)):
        fail("%s %s: a version was kept though nothing was saved: %s" % (idiom, title, os.listdir(documents)))
    print("%s %s: ok" % (idiom, title))


def main():
    server, display = xvfb.start_xvfb("1280x1024x24")
    try:
        root = os.path.join(WORK, "phone")
        kelmo("init", root)
        files = make_files(os.path.join(root, "Documents"))
        top = browse(root, [])
        listing = browse(root, ["Local Files"])
        for title, name in files.items():
            one_file("phone", display, root, title, name, top, listing)
        for title, name in files.items():
            pad_file(display, root, title, name, top, listing)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
