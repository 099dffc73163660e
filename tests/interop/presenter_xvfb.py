"""The presenter view of kelmo view under Xvfb with two X screens, on a
container's copy of a corpus deck (run by presenter_xvfb.sh).

Practise, one screen: F5 and "Practice Presentation" (found by its title)
fill the window with the presenter view; its current and next slide areas
show LibreOffice's PDF pages 1 and 2 (the nearest page of all, in order),
the current one as kelmo play draws slide 1 at the cached picture's size
(the area's size rounded up to whole pixels) mapped onto the area;
Right steps on (the areas show pages 2 and 3); the close button and "OK"
return to the editor, whose capture equals the one before F5. Practised
again: notes typed after a click on the notes button (the notes then fill
the screen) are saved by "Done"; OK ends, Control+S saves the deck.

The presenter stored its preferences in the container's settings file
(lxml reads "layoutTrayIconSelected" 0 and the orientation); the check
stores layout 1 (time and slides), and the play run, a new process, shows
the presenter without notes and leaves both values stored.

Play, with the second X screen as the external display: F5 opens the
presenter view at once and the audience screen shows the first slide
letterboxed as `kelmo play --external` draws it. `kelmo container watch`
beside it hears "bannerMessage" alone first, then the full record; three
Right presses step the presenter, the record's "currentSlide" and
"currentAnimation" follow its slide number label, its areas show the PDF's
pages of that slide and the next, its current slide and the audience
screen show that slide and build as kelmo play does (the current slide
compared so on every slide the check visits); a click on "Countdown Timer" gives
"timerShownToUser" 1; Set opens the picker ("settingCountdownTime" true),
a wheel step on the minutes and Set store 6 minutes ("countdownTime" 360,
"settingCountdownTime" false); the watch's --request next steps the
presenter (the audience screen shows the next slide); Escape and "Cancel"
publish "exitPrompt" true, then false; the watch's --request exit ends
presenter mode with no alert.

Every record the watch heard after the banner is compared, all thirteen
keys, with the dictionary the check reads off the screen at that step: the
slide label and its build letter, the shown clock (seconds, and stopped or
running over 1.2 s), the tinted segment, the picker, the alert, the
audience screen; the slide count and the slide's tap builds from the deck
(lxml); the threshold from the shown countdown.

The saved deck: lxml finds the typed notes in the slide's notes slide and
LibreOffice's ODP holds them in that page's presentation:notes."""

import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

import numpy as np
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_captures  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECK = "poi/slideshow/alterman_security.pptx"
WIDTH, HEIGHT = 1024, 768
OUTSIDE = (1280, 720)
NOTES = "Kelmo presenter notes check"
KEYS = {"countdownTime", "countdownTimeStatus", "currentAnimation", "currentSlide", "elapsedTime",
        "elapsedTimeStatus", "exitPrompt", "externalDisplayPresent", "settingCountdownTime",
        "timerDisplayThreshold", "timerShownToUser", "totalAnimations", "totalSlides"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class View:
    """One kelmo view process on the server's first screen."""

    def __init__(self, display, root, name, more=()):
        self.display = display
        self.tree = os.path.join(WORK, name + "-views.jsonl")
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree,
                        ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        self.log = os.path.join(WORK, name + "-stderr.txt")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([KELMO, "view", "--container", root, "/Documents/deck.pptx"] + list(more),
                                            env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True,
                       capture_output=True, timeout=60)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True, timeout=30)

    def still(self):
        rgb = xvfb.wait_still(self.display, timeout=90)
        return np.frombuffer(rgb, dtype=np.uint8).reshape(HEIGHT, WIDTH, 3).astype(int)

    def views(self):
        return xvfb.shown_views(self.tree)

    def click(self, text=None, kind=None):
        self.still()
        try:
            x, y = xvfb.find_view(self.tree, text, kind)
        except RuntimeError as error:
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(WORK, "capture-window.png")], timeout=60)
            fail(str(error))
        self.xdo("mousemove", str(x), str(y), "click", "1")

    def click_at(self, x, y):
        self.xdo("mousemove", str(int(x)), str(int(y)), "click", "1")

    def key(self, name):
        self.xdo("key", name)

    def presenter(self, timeout=60):
        """The presenter's views once it shows its slides: the two slide
        areas (current, next; the larger first) and the number labels."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            views = self.views()
            roots = [v for v in views if v["type"] == "PresentersModeRootView"]
            if roots:
                depth = roots[-1]["depth"] + 1
                areas = [v for v in views if v["depth"] == depth and v["type"] in ("UIImageView", "SingleSlideView")
                         and v["w"] > 100]
                if len(areas) >= 2:
                    # The larger first; of the two sides, the next (right) one.
                    areas.sort(key=lambda v: (-v["w"] * v["h"], -v["x"]))
                    return areas, views
            time.sleep(0.2)
        fail("no presenter view with two slide areas; shown: %s" % sorted({v["type"] for v in self.views()}))

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def pdf_pages(pdf, size):
    """LibreOffice's pages as pictures of SIZE (width), by page from 1."""
    prefix = os.path.join(WORK, "page")
    subprocess.run(["pdftoppm", "-png", "-scale-to-x", str(size[0]), "-scale-to-y", str(size[1]), pdf, prefix],
                   check=True, timeout=240)
    pages = {}
    for name in sorted(os.listdir(WORK)):
        if name.startswith("page-") and name.endswith(".png"):
            pages[int(name[5:-4])] = np.array(Image.open(os.path.join(WORK, name)).convert("RGB")).astype(float)
    return pages


def nearest_page(shot, area, pages):
    """The PDF page the area of the capture shows: the nearest by mean
    difference, with that difference and the next nearest one's."""
    x, y = int(round(area["x"])) + 2, int(round(area["y"])) + 2
    w, h = int(area["w"]) - 4, int(area["h"]) - 4
    crop = Image.fromarray(shot[y:y + h, x:x + w].astype(np.uint8)).resize((128, 96), Image.BILINEAR)
    crop = np.array(crop).astype(float)
    scores = []
    for number, page in pages.items():
        small = np.array(Image.fromarray(page.astype(np.uint8)).resize((128, 96), Image.BILINEAR)).astype(float)
        scores.append((np.abs(small - crop).mean(), number))
    scores.sort()
    return scores[0][1], scores[0][0], scores[1][0]


def expect_pages(what, shot, areas, pages, want, view):
    """Each area shows its page; an area still being drawn (a preview made
    after the window went still, on a loaded machine) is captured again,
    for a few seconds, before it fails. Returns the capture compared."""
    for attempt in range(9):
        found = [(area, page) + nearest_page(shot, area, pages) for area, page in zip(areas, want)]
        if all(got == page for _, page, got, _, _ in found) or attempt == 8:
            break
        time.sleep(1)
        shot = view.still()
    for area, page, got, score, second in found:
        print("%s: an area %dx%d shows page %d (difference %.1f, next %.1f)" % (what, area["w"], area["h"], got,
                                                                             score, second))
        if got != page:
            Image.fromarray(shot.astype(np.uint8)).save(os.path.join(WORK, "capture-presenter.png"))
            fail("%s: the presenter's area shows PDF page %d, not %d" % (what, got, page))
    return shot


def current_slide(areas, views):
    """The current slide's index from its number label, the one nearest
    the larger slide area's top left corner."""
    area = areas[0]
    labels = label_number(views)
    if not labels:
        fail("no slide number labels shown")
    label = min(labels, key=lambda v: abs(v["x"] + v["w"] - area["x"]) + abs(v["y"] + v["h"] - area["y"]))
    return int("".join(c for c in label["text"] if c.isdigit())) - 1


def label_number(views):
    """The presenter's current slide number label ("3" or "3b"), the one
    drawn above the larger slide area."""
    labels = [v for v in views if v["type"] == "UILabel" and v.get("text") and v["text"][0].isdigit()
              and ":" not in v["text"]]
    return labels


class Watch:
    """kelmo container watch beside the program: its printed records."""

    def __init__(self, root):
        self.root = root
        self.out = os.path.join(WORK, "watch.txt")
        self.file = open(self.out, "w")
        self.process = subprocess.Popen([KELMO, "container", "watch", root, "--count", "400", "--timeout", "300"],
                                        stdout=self.file, stderr=subprocess.STDOUT)

    def lines(self):
        with open(self.out) as f:
            return [line.rstrip("\n") for line in f]

    def records(self):
        return [json.loads(line) for line in self.lines() if line.startswith("{")]

    def wait(self, condition, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            records = self.records()
            if records and condition(records[-1]):
                return records[-1]
            time.sleep(0.1)
        fail("the watch never heard %s; last: %s" % (what, self.records()[-1:]))

    def request(self, what, salt):
        subprocess.run([KELMO, "container", "watch", self.root, "--request", what, "--salt", str(salt)], check=True,
                       capture_output=True, timeout=60)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.file.close()


def compare(what, got, want, tolerance=slide_captures.TOLERANCE):
    try:
        slide_captures.compare(what, got, want, WORK, tolerance)
    except slide_captures.Failure as failure:
        fail(str(failure))


def current_area(what, shot, areas, deck, slide, taps):
    """The presenter's current slide area against kelmo play's frame of
    that slide at the cached picture's size (the frame's size rounded up
    to whole pixels), mapped onto the window's pixels as the image view
    maps the picture onto its fractional frame (bilinear), on the window
    pixels the frame covers whole."""
    a = areas[0]
    ax, ay, aw, ah = (float(a[k]) for k in ("x", "y", "w", "h"))
    size = (int(np.ceil(aw - 1e-6)), int(np.ceil(ah - 1e-6)))
    picture = slide_captures.render(KELMO, WORK, deck, slide, size, taps=taps).astype(float)
    x0, y0, x1, y1 = int(np.ceil(ax)), int(np.ceil(ay)), int(np.floor(ax + aw)), int(np.floor(ay + ah))
    u = (np.arange(x0, x1) + 0.5 - ax) * size[0] / aw - 0.5
    v = (np.arange(y0, y1) + 0.5 - ay) * size[1] / ah - 0.5
    u0 = np.clip(np.floor(u).astype(int), 0, size[0] - 1)
    v0 = np.clip(np.floor(v).astype(int), 0, size[1] - 1)
    u1, v1 = np.minimum(u0 + 1, size[0] - 1), np.minimum(v0 + 1, size[1] - 1)
    fu, fv = np.clip(u - u0, 0, 1)[None, :, None], np.clip(v - v0, 0, 1)[:, None, None]
    top = picture[v0][:, u0] * (1 - fu) + picture[v0][:, u1] * fu
    bottom = picture[v1][:, u0] * (1 - fu) + picture[v1][:, u1] * fu
    want = np.rint(top * (1 - fv) + bottom * fv).astype(int)
    print("%s: the area %.1f,%.1f %.1fx%.1f, its picture %dx%d" % (what, ax, ay, aw, ah, size[0], size[1]))
    # The filter's own rounding of a picture mapped between pixels differs
    # from this model's on high-contrast edges (bold titles): 47 to 199 of
    # 91,700 pixels measured on these slides, so 0.3 % is allowed here.
    compare(what, shot[y0:y1, x0:x1], want, 0.003)


def audience(display, deck, slide, taps):
    compare("slide %d after %d taps on the audience screen" % (slide, taps),
            slide_captures.screen(display, WORK, 1),
            slide_captures.render(KELMO, WORK, deck, slide, OUTSIDE, taps=taps, external=OUTSIDE))


def practise(display, root, pages):
    view = View(display, root, "practise")
    try:
        before = view.still()
        view.key("F5")
        view.click("Practice Presentation")
        areas, views = view.presenter()
        shot = view.still()
        if (shot[:, :] == before).all():
            fail("the window did not change for the presenter")
        shot = expect_pages("practise, slide 1", shot, areas, pages, (1, 2), view)
        current_area("practise, the current slide 1", shot, areas, os.path.join(WORK, "original.pptx"), 1, 0)
        # Right steps past the first slide (it has no builds).
        view.key("Right")
        time.sleep(0.5)
        areas, views = view.presenter()
        shot = view.still()
        shot = expect_pages("practise, after Right", shot, areas, pages, (2, 3), view)
        current_area("practise, the current slide 2", shot, areas, os.path.join(WORK, "original.pptx"), 2, 0)
        # The close button (untitled, at the top right) asks; OK ends.
        close = [v for v in views if v["type"] == "UIButton" and not v.get("text") and v["y"] < 100]
        if not close:
            fail("no close button at the presenter's top")
        c = max(close, key=lambda v: v["x"])
        view.click_at(c["x"] + c["w"] / 2, c["y"] + c["h"] / 2)
        view.click("OK")
        time.sleep(1.0)
        back = view.still()
        compare("the editor after the presenter", back, before)
        print("practise: the presenter, Right, then the editor as before")

        # Practised again (the notes button shows without a second
        # screen): notes typed after a click on it, saved by "Done".
        view.key("F5")
        view.click("Practice Presentation")
        areas, views = view.presenter()
        noted = current_slide(areas, views)
        button = notes_button(views)
        view.click_at(*button)
        view.still()
        view.xdo("type", "--delay", "20", NOTES + " ")
        view.still()
        # While the notes are edited they fill the screen; the button,
        # moved to the top right, reads "Done".
        view.click("Done", "UIButton")
        view.still()
        view.key("Escape")
        view.click("OK")
        view.still()
        view.key("ctrl+s")
        time.sleep(1.0)
        view.still()
        if view.process.poll() is not None:
            fail("kelmo view ended while practising: " + open(view.log, errors="replace").read()[-300:])
        print("notes typed on slide %d's presenter notes, the deck saved" % (noted + 1))
        return noted
    finally:
        view.end()


def play(display, root, deck, pages):
    watch = Watch(root)
    view = View(display, root, "play", ["--external-display", "auto"])
    try:
        view.still()
        view.key("F5")
        areas, views = view.presenter()
        first = watch.wait(lambda r: "currentSlide" in r, "the full record")
        # The stored layout "time and slides": the clocks, no notes.
        areas, views = view.presenter()
        if any(v["type"] == "SlideNotesView" for v in views) or not any(
                v["type"] == "UISegmentedControl" for v in views):
            fail("the presenter's layout is not the stored time and slides")
        print("play: the stored layout, time and slides, no notes")
        heard = watch.records()
        if heard[0] != {"bannerMessage": "Loading"}:
            fail("the watch's first record is %r, not the loading banner" % heard[0])
        if set(first) != KEYS:
            fail("the record's keys are %s" % sorted(first))
        if first["externalDisplayPresent"] is not True or first["currentSlide"] != 0:
            fail("the first record: %r" % first)
        print("the watch: %r, then %d keys" % (heard[0], len(first)))
        screen = Screen(display, deck)
        expect_record("play, slide 1", watch, screen, view, clock_stopped(view))
        shot = view.still()
        shot = expect_pages("play, slide 1", shot, areas, pages, (1, 2), view)
        current_area("play, the current slide 1", shot, areas, deck, 1, 0)
        audience(display, deck, 1, 0)

        # Three Right presses: the record follows the presenter's label,
        # and the current slide is drawn as kelmo play draws that step.
        for step in range(1, 4):
            view.key("Right")
            record = watch.wait(lambda r: r.get("currentSlide", 0) + r.get("currentAnimation", 0) >= step,
                                "step %d" % step)
            expect_record("Right press %d" % step, watch, screen, view)
            record = watch.records()[-1]
            areas, views = view.presenter()
            current_area("play, the current slide after Right press %d" % step, view.still(), areas, deck,
                         record["currentSlide"] + 1, record["currentAnimation"])
        record = watch.wait(lambda r: r.get("currentSlide", 0) + r.get("currentAnimation", 0) >= 3,
                            "three steps")
        time.sleep(1.5)
        view.still()
        record = watch.records()[-1]
        areas, views = view.presenter()
        slide, taps = record["currentSlide"] + 1, record["currentAnimation"]
        shown = [v["text"] for v in label_number(views)]
        want = str(slide) + ("" if not taps else "abcdefghijklmnopqrstuvwxyz"[taps - 1])
        if want not in shown:
            fail("after three Right presses the record says slide %d build %d, the labels %s" % (slide, taps, shown))
        print("three Right presses: slide %d, build %d (labels %s)" % (slide, taps, shown))
        expect_record("three Right presses", watch, screen, view)
        expect_pages("play, slide %d" % slide, view.still(), areas, pages, (slide, slide + 1), view)
        audience(display, deck, slide, taps)

        # The countdown segment.
        view.click_at(*segment_point(views, 1))
        record = watch.wait(lambda r: r.get("timerShownToUser") == 1, "timerShownToUser 1")
        expect_record("the countdown segment", watch, screen, view, clock_stopped(view))
        print("the countdown segment: timerShownToUser 1")

        # Set opens the picker (0 h 5 min 0 s); a wheel step down on its
        # minutes and Set again store 6 minutes.
        view.click("Set", "UIButton")
        record = watch.wait(lambda r: r.get("settingCountdownTime") is True, "settingCountdownTime true")
        expect_record("Set", watch, screen, view)
        pickers = [v for v in view.views() if v["type"] == "UIPickerView"]
        if not pickers:
            fail("Set opened no picker")
        p = pickers[-1]
        view.xdo("mousemove", str(int(p["x"] + p["w"] / 2)), str(int(p["y"] + p["h"] / 2)), "click", "5")
        view.still()
        view.click("Set", "UIButton")
        picked = watch.wait(lambda r: r.get("settingCountdownTime") is False, "settingCountdownTime false")
        if picked["countdownTime"] != 360:
            fail("the picked countdown is %r, not 360 (6 minutes)" % picked["countdownTime"])
        print("Set, a wheel step on the minutes, Set: countdownTime %r" % picked["countdownTime"])
        expect_record("Set again", watch, screen, view)

        # The watch's next request steps the presenter.
        before = record["currentSlide"], record["currentAnimation"]
        watch.request("next", 11)
        record = watch.wait(lambda r: (r.get("currentSlide"), r.get("currentAnimation")) != before, "a step")
        time.sleep(1.5)
        view.still()
        record = watch.records()[-1]
        audience(display, deck, record["currentSlide"] + 1, record["currentAnimation"])
        areas, views = view.presenter()
        current_area("play, the current slide after --request next", view.still(), areas, deck,
                     record["currentSlide"] + 1, record["currentAnimation"])
        print("--request next: slide %d, build %d" % (record["currentSlide"] + 1, record["currentAnimation"]))
        expect_record("--request next", watch, screen, view)

        # Escape, "Cancel": the exit prompt published, then taken back.
        view.key("Escape")
        record = watch.wait(lambda r: r.get("exitPrompt") is True, "exitPrompt true")
        expect_record("Escape", watch, screen, view)
        view.click("Cancel")
        record = watch.wait(lambda r: r.get("exitPrompt") is False, "exitPrompt false")
        expect_record("Cancel", watch, screen, view)
        print("Escape and Cancel: exitPrompt true, then false")

        # The watch's exit request ends presenter mode with no alert.
        watch.request("exit", 12)
        deadline = time.time() + 30
        while any(v["type"] == "PresentersModeRootView" for v in view.views()):
            if time.time() > deadline:
                fail("--request exit left the presenter on show")
            time.sleep(0.2)
        if any(v.get("text") == "Cancel" for v in view.views()):
            fail("--request exit opened an alert")
        view.still()
        print("--request exit: the editor")
        # Every record after the loading banner is the whole table.
        records = watch.records()
        unread = sorted(set(range(1, len(records))) - COMPARED)
        if unread:
            fail("records %s were not compared with the screen: %r" % (unread, records[unread[0]]))
        partial = [r for r in records[1:] if set(r) != KEYS]
        if partial:
            fail("%d of %d records lack keys of the table: %r" % (len(partial), len(records), partial[0]))
        print("the watch: %d records, each of the 13 keys" % (len(records) - 1))
        if view.process.poll() is not None:
            fail("kelmo view ended: " + open(view.log, errors="replace").read()[-300:])
    finally:
        view.end()
        watch.end()


def clock_seconds(text):
    """"01:02:03" (or "-00:00:05") as seconds."""
    sign = -1 if text.startswith("-") else 1
    h, m, sec = (int(part) for part in text.lstrip("-").split(":"))
    return sign * (h * 3600 + m * 60 + sec)


def builds_of_slides(path):
    """The tap-started builds of each slide (from 0), read with lxml."""
    p = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
    counts = []
    with zipfile.ZipFile(path) as package:
        presentation = etree.fromstring(package.read("ppt/presentation.xml"))
        rels = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        for slide in presentation.iter(p + "sldId"):
            target = targets[slide.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")]
            tree = etree.fromstring(package.read("ppt/" + target.lstrip("/").replace("ppt/", "")))
            counts.append(sum(1 for n in tree.iter(p + "cTn") if n.get("nodeType") == "clickEffect"))
    return counts


class Screen:
    """The watch's dictionary as the check reads it off the presenter's
    screen: the slide label, the clock label and segments, the picker,
    the alert; the slide count and builds from the deck (lxml), the
    audience screen from X screen 1."""

    def __init__(self, display, deck):
        self.display = display
        self.builds = builds_of_slides(deck)
        audience = slide_captures.screen(display, WORK, 1)
        self.external = bool(audience.std() > 1)
        self.countdown = None
        self.position = None

    def read(self, view, shot):
        areas, views = view.presenter()
        picking = any(v["type"] == "UIPickerView" for v in views)
        if picking and self.position:
            # The picker's layout moves the slide areas off their labels;
            # the slide stays as it was read before.
            slide, taps = self.position
        else:
            labels = label_number(views)
            slide = current_slide(areas, views)
            text = min(labels, key=lambda v: abs(v["x"] + v["w"] - areas[0]["x"])
                       + abs(v["y"] + v["h"] - areas[0]["y"]))["text"]
            taps = "abcdefghijklmnopqrstuvwxyz".find(text[-1]) + 1 if text[-1].isalpha() else 0
            self.position = slide, taps
        control = [v for v in views if v["type"] == "UISegmentedControl"][-1]
        shown = self.selected_segment(shot, control)
        clock = [v for v in views if v["type"] == "UILabel" and ":" in v.get("text", "") and v["y"] < 250]
        seconds = clock_seconds(clock[0]["text"]) if clock else None
        if shown == 1 and seconds is not None:
            self.countdown = seconds
        countdown = self.countdown if self.countdown is not None else 300
        if shown == 1 and countdown < 0.001:
            threshold = "timerDisplayExpired"
        elif shown == 1 and countdown < 30:
            threshold = "timerDisplayNearlyExpired"
        else:
            threshold = "timerDisplayRunning"
        return {"currentSlide": slide, "currentAnimation": taps, "totalSlides": len(self.builds),
                "totalAnimations": self.builds[slide], "elapsedTime": seconds if shown == 0 else None,
                "countdownTime": countdown, "timerShownToUser": shown, "elapsedTimeStatus": None,
                "countdownTimeStatus": None, "settingCountdownTime": picking,
                "externalDisplayPresent": self.external, "timerDisplayThreshold": threshold,
                "exitPrompt": any(v["type"] == "UIButton" and v.get("text") == "Cancel" for v in views)}

    @staticmethod
    def selected_segment(shot, control):
        """The tinted (selected) segment: the half whose pixels lie
        further from the control's lightest colour."""
        x, y, w, h = (int(round(control[k])) for k in ("x", "y", "w", "h"))
        box = shot[y + 3:y + h - 3, x + 3:x + w - 3]
        half = box.shape[1] // 2
        return 0 if box[:, :half].mean() < box[:, half:].mean() else 1


COMPARED = set()


def expect_record(what, watch, screen, view, stopped=None):
    """The watch's last record against the dictionary read off the
    screen: the keys of the table, equal values; the clocks' shown
    seconds within one second, a stopped clock's status 1 (the shown
    label the same 1.2 s later), a running one's 0."""
    shot = view.still()
    want = screen.read(view, shot)
    records = watch.records()
    record = records[-1]
    # The picker joins and leaves the tree when its opening or closing
    # animation ends, which on a loaded machine trails the record: the
    # screen is read again, for a few seconds, until it shows what the
    # record says.
    deadline = time.time() + 10
    while want["settingCountdownTime"] != record.get("settingCountdownTime", want["settingCountdownTime"]) \
            and time.time() < deadline:
        time.sleep(0.25)
        shot = view.still()
        want = screen.read(view, shot)
    if watch.records() != records:
        fail("%s: the watch heard another record while the screen was read" % what)
    COMPARED.add(len(records) - 1)
    if set(record) != KEYS:
        fail("%s: the record's keys are %s" % (what, sorted(record)))
    wrong = {}
    for key in sorted(KEYS):
        got, expected = record[key], want[key]
        if key in ("elapsedTime", "countdownTime"):
            if expected is not None and abs(got - expected) > 1.0:
                wrong[key] = (got, expected)
        elif key in ("elapsedTimeStatus", "countdownTimeStatus"):
            if stopped is not None and key == ("elapsedTimeStatus" if want["timerShownToUser"] == 0
                                               else "countdownTimeStatus") and got != (1 if stopped else 0):
                wrong[key] = (got, 1 if stopped else 0)
        elif got != expected or type(got) is not type(expected):
            wrong[key] = (got, expected)
    if wrong:
        fail("%s: the record differs from the screen (record, screen): %r" % (what, wrong))
    print("%s: the record's 13 keys agree with the screen" % what)


def clock_stopped(view):
    """Whether the shown clock stands still over 1.2 s. The first reading
    is only a start: on a loaded machine it can still be the clock shown
    before a segment's change, so the two after it decide."""
    def text():
        return [v["text"] for v in view.views() if v["type"] == "UILabel" and ":" in v.get("text", "") and v["y"] < 250]
    view.still()
    readings = []
    for _ in range(3):
        readings.append(text())
        time.sleep(1.2)
        view.still()
    return readings[-1] == readings[-2]


def segment_point(views, index):
    """The centre of segment INDEX of the presenter's clock segments."""
    control = [v for v in views if v["type"] == "UISegmentedControl"]
    if not control:
        fail("no clock segments shown")
    c = control[-1]
    return c["x"] + c["w"] * (index + 0.5) / 2, c["y"] + c["h"] / 2


def notes_button(views):
    """The notes button: the untitled button at the notes area's top right."""
    notes = [v for v in views if v["type"] == "SlideNotesView"]
    if not notes:
        fail("no notes view shown")
    n = notes[-1]
    buttons = [v for v in views if v["type"] == "UIButton" and not v.get("text") and abs(v["y"] - n["y"]) < 2
               and v["x"] >= n["x"] + n["w"] - 1]
    if not buttons:
        fail("no notes button beside the notes")
    b = buttons[-1]
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def notes_in_pptx(path, index):
    """The text of slide INDEX's (from 0) notes slide in the saved PPTX."""
    ns = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
          "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
    rel_ns = "{http://schemas.openxmlformats.org/package/2006/relationships}"
    with zipfile.ZipFile(path) as package:
        presentation = etree.fromstring(package.read("ppt/presentation.xml"))
        rels = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels.iter(rel_ns + "Relationship")}
        ids = presentation.findall("p:sldIdLst/p:sldId", ns)
        slide = "ppt/" + targets[ids[index].get("{%s}id" % ns["r"])].lstrip("/").replace("ppt/", "")
        folder, name = os.path.split(slide)
        slide_rels = etree.fromstring(package.read(folder + "/_rels/" + name + ".rels"))
        notes = [r.get("Target") for r in slide_rels.iter(rel_ns + "Relationship") if r.get("Type").endswith("/notesSlide")]
        if not notes:
            return ""
        part = os.path.normpath(os.path.join(folder, notes[0]))
        tree = etree.fromstring(package.read(part))
        return " ".join("".join(t.text or "" for t in p.iter("{%s}t" % ns["a"])) for p in tree.iter("{%s}p" % ns["a"]))


def notes_in_odp(path, index):
    ns = {"draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
          "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
          "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
    with zipfile.ZipFile(path) as package:
        content = etree.fromstring(package.read("content.xml"))
    pages = list(content.iter("{%s}page" % ns["draw"]))
    notes = pages[index].find("presentation:notes", ns)
    if notes is None:
        return ""
    return " ".join("".join(p.itertext()) for p in notes.iter("{%s}p" % ns["text"]))


def preferences(path):
    """The presenter's two preferences in the settings file (lxml)."""
    tree = etree.parse(path)
    return {name: tree.getroot().find(name).get("val") for name in ("layoutTrayIconSelected", "preferredOrientation")
            if tree.getroot().find(name) is not None}


def store_preference(path, name, value):
    tree = etree.parse(path)
    tree.getroot().find(name).set("val", value)
    tree.write(path, xml_declaration=True, encoding="UTF-8", standalone=True)


def main():
    libreoffice.skip_unless_available(uno=False)
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    deck = os.path.join(root, "Documents", "deck.pptx")
    shutil.copyfile(os.path.join(CORPUS, DECK), deck)
    original = os.path.join(WORK, "original.pptx")
    shutil.copyfile(deck, original)
    pdf = libreoffice.convert([original], "pdf", os.path.join(WORK, "lo"))[os.path.abspath(original)]
    pages = pdf_pages(pdf, (128, 96))
    print("LibreOffice's PDF: %d pages" % len(pages))

    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT), more_screens=("%dx%dx24" % OUTSIDE,))
    try:
        noted = practise(display, root, pages)
        # The presenter stored its preferences; the next start (the play
        # below, a new process) takes a layout the store names.
        settings = os.path.join(root, "settings.xml")
        stored = preferences(settings)
        if stored.get("layoutTrayIconSelected") != "0" or stored.get("preferredOrientation") not in ("3", "4"):
            fail("the settings file after practising holds %r" % stored)
        print("settings.xml after practising: %r" % stored)
        store_preference(settings, "layoutTrayIconSelected", "1")
        play(display, root, original, pages)
        again = preferences(settings)
        if again != dict(stored, layoutTrayIconSelected="1"):
            fail("the settings file after playing holds %r" % again)
        print("settings.xml after playing: %r" % again)
    finally:
        server.terminate()
        server.wait(timeout=30)
    typed = notes_in_pptx(deck, noted)
    print("lxml: slide %d's notes slide holds %r" % (noted + 1, typed[:80]))
    if NOTES not in typed:
        fail("the saved deck's notes of slide %d hold %r, not the typed %r" % (noted + 1, typed[:120], NOTES))
    odp = libreoffice.convert([deck], "odp", os.path.join(WORK, "odp"))[os.path.abspath(deck)]
    text = notes_in_odp(odp, noted)
    print("LibreOffice's ODP: page %d's notes hold %r" % (noted + 1, text[:80]))
    if NOTES not in text:
        fail("LibreOffice reads slide %d's notes as %r" % (noted + 1, text[:120]))
    print("ok")


main()
