"""Speaker notes written in kelmo view's window under Xvfb, driven with
xdotool on copies of three corpus decks (a PPTX, a PPTX without a notes
master, a PPT): thumbnail 2, the tools button, "Presenter Notes"; notes
typed on slide 2; thumbnail 3 (slide 2's thumbnail gains the yellow
corner); notes typed on slide 3; thumbnail 2, Control+A and BackSpace,
thumbnail 3 (slide 2's corner goes); "Done"; Control+S. Then:
  - kelmo text --json of each saved deck gives each slide's notes as typed
    (a slide's own notes after the typed words, none on slide 2) and the
    slides' shapes' texts of the source;
  - lxml on the saved PPTX: a notes slide per noted slide, related both
    ways, a listed notes master (made when the deck had none), the text in
    its body placeholder (slide_notes_peers.check_pptx); the source's slide
    parts unchanged; olefile: the PPT's notes containers hold the text;
  - LibreOffice's ODP of each saved deck: presentation:notes of each slide
    exactly as typed, none on slide 2.

Usage: slide_notes_xvfb.py KELMO CORPUS WORK
"""

import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import slide_notes_peers  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECKS = ["poi/slideshow/45541_Footer.pptx", "poi/slideshow/OverlappingRelations.pptx", "generated/gen-pptx-lo.ppt"]
WIDTH, HEIGHT = 1024, 768
TYPED2 = "Notes for two \u00fcn\u00efc\u00f6d\u00e9"
TYPED3 = "Slide three's notes"
YELLOW = (255, 228, 38)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=display), check=True,
                   timeout=60)


def shot(display, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], check=True, timeout=60)
    return Image.open(path).convert("RGB")


def text_json(deck):
    return json.loads(subprocess.run([KELMO, "text", "--json", deck], capture_output=True, text=True,
                                     check=True, timeout=300).stdout)


def notes_of(data):
    return [" ".join(p for p in slide.get("notes", []) if p.strip()) for slide in data.get("slides", [])]


def shapes_of(data):
    return [slide.get("shapes", []) for slide in data.get("slides", [])]


def views(tree, kind):
    return [v for v in xvfb.shown_views(tree) if v["type"] == kind]


def wait_for(condition, what, timeout=120):
    if not xvfb.wait_until(condition, timeout=timeout):
        fail(what)


def thumbnail_box(ratio, index):
    """The strip's thumbnail INDEX (window pixels): 100 wide at x 20, each
    30 below the last (the strip is not scrolled for the first slides)."""
    top = 30 + (100 * ratio + 30) * index
    return 20, int(top), 120, int(top + 100 * ratio)


def has_marker(image, box):
    """Whether the thumbnail's top right corner holds the notes marker's
    yellow."""
    left, top, right, bottom = box
    pixels = image.load()
    yellow = 0
    for y in range(top, top + int((bottom - top) * 0.2)):
        for x in range(right - 20, right):
            p = pixels[x, y]
            if all(abs(p[i] - YELLOW[i]) <= 12 for i in range(3)):
                yellow += 1
    return yellow >= 8


def click_thumbnail(display, ratio, index):
    left, top, right, bottom = thumbnail_box(ratio, index)
    xdo(display, "mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)


def one_deck(name, display):
    deck = os.path.join(WORK, os.path.basename(name))
    shutil.copyfile(os.path.join(CORPUS, name), deck)
    out = os.path.join(WORK, "saved-" + os.path.basename(name))
    tree = os.path.join(WORK, os.path.basename(name) + ".tree.jsonl")
    source = text_json(deck)
    if len(source["slides"]) < 3:
        fail("%s has %d slides, three are needed" % (name, len(source["slides"])))
    before = notes_of(source)
    view = subprocess.Popen([KELMO, "view", deck, "-o", out], env=dict(os.environ, DISPLAY=display,
                                                                       KELMO_VIEW_TREE=tree))
    label = os.path.basename(name)
    try:
        wait_for(lambda: views(tree, "SingleSlideView") and views(tree, "ScrollingSlideList"),
                 "%s: no slide and strip shown" % label, timeout=180)
        xvfb.wait_still(display, timeout=120)
        slide = views(tree, "SingleSlideView")[0]
        ratio = slide["h"] / slide["w"]
        click_thumbnail(display, ratio, 1)
        xvfb.wait_still(display, timeout=60)
        tools = xvfb.find_view(tree, tag=TOOLS_TAG)
        xdo(display, "mousemove", tools[0], tools[1], "click", 1)
        row = xvfb.find_view(tree, text="Presenter Notes")
        xdo(display, "mousemove", row[0], row[1], "click", 1)
        wait_for(lambda: [v for v in xvfb.shown_views(tree) if v["tag"] == 20007], "%s: no notes panel" % label)
        xvfb.find_view(tree, text="Slide 2 Notes")
        xvfb.wait_still(display, timeout=60)
        xdo(display, "type", "--delay", "40", TYPED2)
        xvfb.wait_still(display, timeout=60)
        click_thumbnail(display, ratio, 2)
        xvfb.find_view(tree, text="Slide 3 Notes")
        xvfb.wait_still(display, timeout=60)
        image = shot(display, os.path.join(WORK, label + ".marked.png"))
        if not has_marker(image, thumbnail_box(ratio, 1)):
            fail("%s: slide 2's thumbnail shows no notes marker after its notes were typed" % label)
        xdo(display, "type", "--delay", "40", TYPED3)
        xvfb.wait_still(display, timeout=60)
        click_thumbnail(display, ratio, 1)
        xvfb.find_view(tree, text="Slide 2 Notes")
        xvfb.wait_still(display, timeout=60)
        xdo(display, "key", "ctrl+a", "BackSpace")
        xvfb.wait_still(display, timeout=60)
        click_thumbnail(display, ratio, 2)
        xvfb.find_view(tree, text="Slide 3 Notes")
        xvfb.wait_still(display, timeout=60)
        image = shot(display, os.path.join(WORK, label + ".cleared.png"))
        if has_marker(image, thumbnail_box(ratio, 1)):
            fail("%s: slide 2's thumbnail keeps its marker after its notes were deleted" % label)
        if not has_marker(image, thumbnail_box(ratio, 2)):
            fail("%s: slide 3's thumbnail shows no notes marker" % label)
        done = xvfb.find_view(tree, text="Done")
        xdo(display, "mousemove", done[0], done[1], "click", 1)
        wait_for(lambda: not [v for v in xvfb.shown_views(tree) if v["tag"] == 20007],
                 "%s: the notes panel stays after Done" % label)
        xvfb.wait_still(display, timeout=60)
        xdo(display, "key", "ctrl+s")
        wait_for(lambda: os.path.exists(out), "%s: Control+S saved nothing" % label)
    finally:
        view.terminate()
        try:
            view.wait(timeout=30)
        except subprocess.TimeoutExpired:
            view.kill()
    expected = list(before)
    expected[1] = ""
    # Typed where the caret starts: before the slide's own notes.
    expected[2] = TYPED3 + before[2]
    saved = text_json(out)
    if notes_of(saved) != expected:
        fail("%s: kelmo text of the saved deck reads notes %r, typed %r" % (label, notes_of(saved), expected))
    if shapes_of(saved) != shapes_of(source):
        fail("%s: the saved deck's slide texts differ from the source's" % label)
    print("%s: kelmo text reads the notes as typed, the slides' texts unchanged" % label)
    return deck, out, expected


def unchanged_slide_parts(source, saved, label):
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(saved) as b:
        names = set(b.namelist())
        for part in a.namelist():
            if part.startswith("ppt/slides/slide") and part.endswith(".xml"):
                if part not in names or a.read(part) != b.read(part):
                    fail("%s: the slide part %s changed" % (label, part))


TOOLS_TAG = None


def main():
    global TOOLS_TAG
    libreoffice.skip_unless_available(uno=False)
    TOOLS_TAG = int(os.environ.get("KELMO_TOOLS_TAG", "0"))
    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
    results = []
    try:
        for name in DECKS:
            results.append(one_deck(name, display))
    finally:
        server.terminate()
        server.wait(timeout=30)
    failures = []
    for source, out, expected in results:
        label = os.path.basename(out)
        if out.endswith(".pptx"):
            failures += slide_notes_peers.check_pptx(out, expected, label)
            unchanged_slide_parts(source, out, label)
        else:
            failures += slide_notes_peers.check_ppt(out, expected, label)
    odp = libreoffice.convert([out for _, out, _ in results], "odp", os.path.join(WORK, "odp"))
    for _, out, expected in results:
        got = slide_notes_peers.odp_notes(odp[os.path.abspath(out)])
        want = [slide_notes_peers.squash(t) for t in expected]
        if got != want:
            failures.append("%s: LibreOffice reads the notes %r, typed %r" % (os.path.basename(out), got, want))
    for line in failures:
        print("FAIL: " + line)
    if failures:
        sys.exit(1)
    print("ok: %d decks" % len(results))


main()
