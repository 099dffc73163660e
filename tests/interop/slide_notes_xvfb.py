"""Speaker notes written in kelmo-office's window under Xvfb (the pad, one
app for the three decks, each opened from the Documents listing and
closed back to it), driven with xdotool on copies of three corpus decks (a
PPTX, a PPTX without a notes master, a PPT): thumbnail 2, the tools
button, "Presenter Notes" (the bar shows "Slide 2 Notes" and "Done"); notes
typed on slide 2; thumbnail 3 (slide 2's thumbnail gains the yellow
corner); notes typed on slide 3; thumbnail 2, Control+A and BackSpace,
thumbnail 3 (slide 2's corner goes); "Done"; Control+S; Control+W. Then:
  - kelmo text --json of each saved deck gives each slide's notes as typed
    (a slide's own notes after the typed words, none on slide 2) and the
    slides' shapes' texts of the source;
  - lxml on the saved PPTX: a notes slide per noted slide, related both
    ways, a listed notes master (made when the deck had none), the text in
    its body placeholder (slide_notes_peers.check_pptx); the source's slide
    parts unchanged; olefile: the PPT's notes containers hold the text;
  - LibreOffice's ODP of each saved deck: presentation:notes of each slide
    exactly as typed, none on slide 2.

Usage: slide_notes_xvfb.py OFFICE KELMO CORPUS WORK
"""

import json
import os
import shutil
import subprocess
import sys
import zipfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
import slide_notes_peers  # noqa: E402
import xvfb  # noqa: E402

OFFICE, KELMO, CORPUS, WORK = sys.argv[1:5]
ROOT = os.path.join(WORK, "root")
DOCUMENTS = os.path.join(ROOT, "Documents")
NOTES_TAG = 20007
DECKS = ["poi/slideshow/45541_Footer.pptx", "poi/slideshow/OverlappingRelations.pptx", "generated/gen-pptx-lo.ppt"]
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


def has_marker(image, box):
    """Whether the thumbnail's top right corner holds the notes marker's
    yellow."""
    left, top, right, bottom = box
    pixels = image.load()
    # The marker's triangle: a fifth of the thumbnail's width down its right
    # corner.
    yellow = 0
    for y in range(top, top + 20):
        for x in range(right - 20, right):
            p = pixels[x, y]
            if all(abs(p[i] - YELLOW[i]) <= 12 for i in range(3)):
                yellow += 1
    return yellow >= 8


def tap(display, tree, text=None, kind=None, tag=None):
    xvfb.wait_still(display, timeout=120, interval=0.25)
    x, y = xvfb.find_view(tree, text, kind, tag)
    xdo(display, "mousemove", x, y, "click", 1)


def notes_panel(tree):
    return [v for v in xvfb.shown_views(tree) if v["tag"] == NOTES_TAG]


def one_deck(name, stem, display, tree):
    """The deck (copied into Documents as STEM) opened from the listing,
    its notes written, saved and closed back to the listing."""
    deck = os.path.join(DOCUMENTS, stem + os.path.splitext(name)[1])
    source = text_json(deck)
    if len(source["slides"]) < 3:
        fail("%s has %d slides, three are needed" % (name, len(source["slides"])))
    before = notes_of(source)
    saved_at = os.path.getmtime(deck)
    tap(display, tree, stem, "UILabel")
    wait_for(lambda: views(tree, "SingleSlideView") and views(tree, "ScrollingSlideList"),
             "%s: no slide and strip shown" % stem, timeout=180)
    xvfb.wait_still(display, timeout=120)
    slide = views(tree, "SingleSlideView")[0]
    strip = views(tree, "ScrollingSlideList")[0]
    ratio = slide["h"] / slide["w"]

    def box(index):
        # The strip along the bottom: 100-wide thumbnails 30 apart, centred
        # in its height (the first ones are not scrolled).
        left = strip["x"] + 30 + 130 * index
        top = strip["y"] + (strip["h"] - 100 * ratio) / 2
        return int(left), int(top), int(left + 100), int(top + 100 * ratio)

    def pick(index, title):
        left, top, right, bottom = box(index)
        xdo(display, "mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)
        xvfb.find_view(tree, text=title)
        xvfb.wait_still(display, timeout=60)

    left, top, right, bottom = box(1)
    xdo(display, "mousemove", (left + right) // 2, (top + bottom) // 2, "click", 1)
    xvfb.wait_still(display, timeout=60)
    # The tools button: the bar's last button without a title before Play.
    buttons = sorted((v for v in views(tree, "UIBarItemView") if not v.get("text") and v["y"] < 44),
                     key=lambda v: v["x"])
    if not buttons:
        fail("%s: no tools button in the bar" % stem)
    tools = buttons[-1]
    xdo(display, "mousemove", int(tools["x"] + tools["w"] / 2), int(tools["y"] + tools["h"] / 2), "click", 1)
    tap(display, tree, "Presenter Notes")
    wait_for(lambda: notes_panel(tree), "%s: no notes panel after Presenter Notes" % stem)
    xvfb.find_view(tree, text="Slide 2 Notes")
    xvfb.find_view(tree, text="Done")
    xvfb.wait_still(display, timeout=60)
    if not before[1] and has_marker(shot(display, os.path.join(WORK, stem + ".open.png")), box(1)):
        fail("%s: slide 2's thumbnail shows a notes marker before it has notes" % stem)
    xdo(display, "type", "--delay", "30", TYPED2)
    xvfb.wait_still(display, timeout=60)
    pick(2, "Slide 3 Notes")
    if not has_marker(shot(display, os.path.join(WORK, stem + ".marked.png")), box(1)):
        fail("%s: slide 2's thumbnail shows no notes marker after its notes were typed" % stem)
    xdo(display, "type", "--delay", "30", TYPED3)
    xvfb.wait_still(display, timeout=60)
    pick(1, "Slide 2 Notes")
    xdo(display, "key", "ctrl+a", "BackSpace")
    xvfb.wait_still(display, timeout=60)
    pick(2, "Slide 3 Notes")
    image = shot(display, os.path.join(WORK, stem + ".cleared.png"))
    if has_marker(image, box(1)):
        fail("%s: slide 2's thumbnail keeps its marker after its notes were deleted" % stem)
    if not has_marker(image, box(2)):
        fail("%s: slide 3's thumbnail shows no notes marker" % stem)
    tap(display, tree, "Done")
    wait_for(lambda: not notes_panel(tree), "%s: the notes panel stays after Done" % stem)
    xvfb.wait_still(display, timeout=60)
    xdo(display, "key", "ctrl+s")
    wait_for(lambda: os.path.getmtime(deck) != saved_at, "%s: Control+S saved nothing" % stem)
    xvfb.wait_still(display, timeout=60)
    xdo(display, "key", "ctrl+w")
    wait_for(lambda: not views(tree, "ScrollingSlideList"), "%s: Control+W left the deck open" % stem)
    expected = list(before)
    expected[1] = ""
    # Typed where the caret starts: before the slide's own notes.
    expected[2] = TYPED3 + before[2]
    saved = text_json(deck)
    if notes_of(saved) != expected:
        fail("%s: kelmo text of the saved deck reads notes %r, typed %r" % (stem, notes_of(saved), expected))
    if shapes_of(saved) != shapes_of(source):
        fail("%s: the saved deck's slide texts differ from the source's" % stem)
    print("%s: kelmo text reads the notes as typed, the slides' texts unchanged" % stem)
    return os.path.join(CORPUS, name), deck, expected


def unchanged_slide_parts(source, saved, label):
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(saved) as b:
        names = set(b.namelist())
        for part in a.namelist():
            if part.startswith("ppt/slides/slide") and part.endswith(".xml"):
                if part not in names or a.read(part) != b.read(part):
                    fail("%s: the slide part %s changed" % (label, part))


def main():
    libreoffice.skip_unless_available(uno=False)
    subprocess.run([KELMO, "container", "init", ROOT], check=True, capture_output=True, timeout=120)
    stems = ["Notes%d-%s" % (i + 1, os.path.splitext(os.path.basename(n))[0]) for i, n in enumerate(DECKS)]
    for name, stem in zip(DECKS, stems):
        shutil.copyfile(os.path.join(CORPUS, name), os.path.join(DOCUMENTS, stem + os.path.splitext(name)[1]))
    tree = os.path.join(WORK, "views.jsonl")
    # The pad's window stands upright (768 by 1024), the strip along the
    # bottom.
    server, display = xvfb.start_xvfb("1024x1024x24")
    office = None
    results = []
    try:
        env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree)
        with open(os.path.join(WORK, "office.stderr"), "wb") as log:
            office = subprocess.Popen([OFFICE, "--container", ROOT, "--idiom", "pad"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=log)
        # One app for the three decks, each opened from the listing (a
        # closed deck gives back the start screen).
        for name, stem in zip(DECKS, stems):
            tap(display, tree, "Open")
            tap(display, tree, "Local Files")
            results.append(one_deck(name, stem, display, tree))
        if office.poll() is not None:
            fail("kelmo-office ended during the notes")
    finally:
        if office:
            office.terminate()
            try:
                office.wait(timeout=30)
            except subprocess.TimeoutExpired:
                office.kill()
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
