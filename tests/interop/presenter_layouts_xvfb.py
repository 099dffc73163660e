"""The presenter's layouts in kelmo view's window under Xvfb (run by
presenter_layouts_xvfb.sh), on a container's copy of a corpus deck whose
second slide the check hides (lxml).

Phone (--idiom phone, a 375 x 667 window): "Play" and "Practice Presentation";
two Right presses and a countdown started; the layout button opens the
tray (black at the left) and the current slide moves right by 110 points
at the same width; "Slides only" re-creates the presenter: the X window
becomes 667 x 375 and the watch (kelmo container watch) hears the same
slide and build with the countdown running; "Time, slides & notes" turns
it back to 375 x 667 with the clock label still counting from the start
(no jump, no reset); "Time & slides" then "Notes only" change the layout
in place (the window keeps its shape; the notes show, the clock does not);
after the exit the container's settings file holds layout 3 and
orientation 1 (lxml), and the next practice opens in "Notes only".

Pad (two X screens, --external-display auto): the slide-strip tray's tab
221 points down opens a strip at most 122 points wide at the left that
lists the playing slides (the hidden second one absent); a click on an
item moves the presenter there at build 0 (the watch) and the audience
screen changes; a step on moves the strip's selection (the selected item
is the larger); the tab closes the strip."""

import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import numpy as np
from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import slide_captures  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECK = "poi/slideshow/alterman_security.pptx"
SCREEN = (1024, 768)
OUTSIDE = (1280, 720)
P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"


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
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                               check=True, capture_output=True, text=True, timeout=60).stdout.split()
        self.window = found[0]

    def size(self):
        info = subprocess.run(["xwininfo", "-id", self.window], env=self.env, capture_output=True, text=True,
                              timeout=30).stdout
        return int(re.search(r"Width: (\d+)", info).group(1)), int(re.search(r"Height: (\d+)", info).group(1))

    def wait_size(self, want, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.size() == want:
                return
            time.sleep(0.2)
        fail("%s: the window is %s, not %s" % (what, self.size(), want))

    def still(self):
        rgb = xvfb.wait_still(self.display, timeout=90)
        return np.frombuffer(rgb, dtype=np.uint8).reshape(SCREEN[1], SCREEN[0], 3).astype(int)

    def views(self):
        return xvfb.shown_views(self.tree)

    def views_until(self, condition, timeout=10):
        """The shown views once condition(views) holds. The program writes
        its view file on its next turn after a change; a pointer move wakes
        a loop that has nothing else to do."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            views = self.views()
            if condition(views):
                return views
            subprocess.run(["xdotool", "mousemove_relative", "--", "1", "0"], env=self.env, timeout=30)
            time.sleep(0.2)
        return self.views()

    def click_at(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(int(x)), str(int(y)), "click", "1"], env=self.env, check=True,
                       timeout=30)

    def click(self, text, kind=None):
        self.still()
        try:
            xvfb.find_view(self.tree, text, kind)
        except RuntimeError as error:
            fail(str(error))
        v = [v for v in self.views() if v.get("text") == text and (kind is None or v["type"] == kind)][-1]
        # The part of the view inside the window (the phone's clock buttons
        # reach past its left edge).
        width, height = self.size()
        x0, x1 = max(v["x"], 0) + 1, min(v["x"] + v["w"], width) - 1
        y0, y1 = max(v["y"], 0) + 1, min(v["y"] + v["h"], height) - 1
        self.click_at((x0 + x1) / 2, (y0 + y1) / 2)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True, timeout=30)

    def presenter(self, landscape=None, timeout=60):
        """The presenter's views once its root shows (wider than high when
        landscape is true, higher when false)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            views = self.views()
            roots = [v for v in views if v["type"] == "PresentersModeRootView"]
            if roots and (landscape is None or (roots[-1]["w"] > roots[-1]["h"]) == landscape):
                return views
            time.sleep(0.2)
        fail("no presenter view%s shown" % ("" if landscape is None else " in that orientation"))

    def gone(self, timeout=30):
        deadline = time.time() + timeout
        while any(v["type"] == "PresentersModeRootView" for v in self.views()):
            if time.time() > deadline:
                fail("the presenter stayed on show")
            time.sleep(0.2)

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Watch:
    """kelmo container watch beside the program: its printed records."""

    def __init__(self, root, name):
        self.out = os.path.join(WORK, name + "-watch.txt")
        self.file = open(self.out, "w")
        self.process = subprocess.Popen([KELMO, "container", "watch", root, "--count", "400", "--timeout", "300"],
                                        stdout=self.file, stderr=subprocess.STDOUT)

    def records(self):
        with open(self.out) as f:
            return [json.loads(line) for line in f if line.startswith("{")]

    def wait(self, condition, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            records = [r for r in self.records() if "currentSlide" in r]
            if records and condition(records[-1]):
                return records[-1]
            time.sleep(0.1)
        fail("the watch never heard %s; last: %s" % (what, self.records()[-1:]))

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.file.close()


def slide_area(views):
    """The current slide's area: the largest slide or image view."""
    # Of a slide's shape: the tray's background is tall and narrow.
    areas = [v for v in views if v["type"] in ("UIImageView", "SingleSlideView") and v["w"] > 60 and v["h"] > 40
             and 1.1 < v["w"] / v["h"] < 2.0]
    if not areas:
        fail("no slide area shown")
    return max(areas, key=lambda v: v["w"] * v["h"])


def layout_button(views):
    """The untitled button at the top left (the grid)."""
    buttons = [v for v in views if v["type"] == "UIButton" and not v.get("text") and v["y"] < 80 and v["x"] < 260]
    if not buttons:
        fail("no layout button shown")
    b = min(buttons, key=lambda v: v["x"])
    return b["x"] + b["w"] / 2, b["y"] + b["h"] / 2


def clock_seconds(views):
    labels = [v["text"] for v in views if v["type"] == "UILabel" and re.fullmatch(r"-?\d\d:\d\d:\d\d", v.get("text", ""))]
    if not labels:
        return None
    sign = -1 if labels[0].startswith("-") else 1
    h, m, s = (int(part) for part in labels[0].lstrip("-").split(":"))
    return sign * (h * 3600 + m * 60 + s)


def segment_point(views, index):
    control = [v for v in views if v["type"] == "UISegmentedControl"]
    if not control:
        fail("no clock segments shown")
    c = control[-1]
    return c["x"] + c["w"] * (index + 0.5) / 2, c["y"] + c["h"] / 2


def settings_values(path):
    tree = etree.parse(path)
    return {name: tree.getroot().find(name).get("val") for name in ("layoutTrayIconSelected", "preferredOrientation")
            if tree.getroot().find(name) is not None}


def hide_slide(path, index):
    """Marks slide INDEX (from 0, in the deck's order) hidden."""
    r = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
    with zipfile.ZipFile(path) as package:
        parts = {name: package.read(name) for name in package.namelist()}
    presentation = etree.fromstring(parts["ppt/presentation.xml"])
    rels = etree.fromstring(parts["ppt/_rels/presentation.xml.rels"])
    targets = {x.get("Id"): x.get("Target") for x in rels}
    ids = list(presentation.iter(P + "sldId"))
    name = "ppt/" + targets[ids[index].get(r + "id")].lstrip("/").replace("ppt/", "")
    slide = etree.fromstring(parts[name])
    slide.set("show", "0")
    parts[name] = etree.tostring(slide, xml_declaration=True, encoding="UTF-8", standalone=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for part, data in parts.items():
            package.writestr(part, data)
    return len(ids)


def phone(display, root, settings):
    watch = Watch(root, "phone")
    view = View(display, root, "phone", ["--idiom", "phone"])
    try:
        if view.size() != (375, 667):
            fail("the phone window is %s" % (view.size(),))
        view.click("Play")
        view.click("Practice Presentation")
        view.presenter(landscape=False)
        watch.wait(lambda r: True, "the presenter's record")
        for step in range(2):
            view.still()
            view.key("Right")
            time.sleep(0.3)
        view.still()
        time.sleep(1.0)
        at = watch.wait(lambda r: r["currentSlide"] + r["currentAnimation"] >= 2, "two steps")
        position = at["currentSlide"], at["currentAnimation"]
        views = view.presenter()
        view.click_at(*segment_point(views, 1))
        view.click("Start", "UIButton")
        started = time.time()
        watch.wait(lambda r: r.get("countdownTimeStatus") == 0, "the countdown running")
        print("practising on the phone: slide %d, build %d, the countdown started" % (position[0] + 1, position[1]))

        before = slide_area(view.presenter())
        view.click_at(*layout_button(view.presenter()))
        view.still()
        views = view.presenter()
        after = slide_area(views)
        if abs(after["x"] - (before["x"] + 110)) > 0.5 or abs(after["w"] - before["w"]) > 0.5:
            fail("the open tray put the slide at %r, before %r" % (after, before))
        shot = view.still()
        tray = shot[40:650, 2:108]
        dark = float((tray.max(axis=2) < 40).mean())
        if dark < 0.5:
            fail("the open tray is not black at the left (%.2f dark)" % dark)
        print("the layout tray: the slide moved %g points right, same width; the tray %.0f%% black"
              % (after["x"] - before["x"], dark * 100))

        view.click("Slides only", "UILabel")
        view.wait_size((667, 375), "Slides only")
        view.presenter(landscape=True)
        view.still()
        record = watch.wait(lambda r: True, "a record after the re-creation")
        if (record["currentSlide"], record["currentAnimation"]) != position:
            fail("the re-created presenter is on %r, not %r" % (record, position))
        if record.get("countdownTimeStatus") != 0:
            fail("the countdown stopped across the re-creation: %r" % record)
        print("Slides only: the window 667 x 375, slide %d build %d, the countdown running" % (position[0] + 1,
                                                                                                position[1]))

        view.click("Time, slides & notes", "UILabel")
        view.wait_size((375, 667), "Time, slides & notes")
        views = view.presenter(landscape=False)
        view.still()
        views = view.presenter(landscape=False)
        seconds = clock_seconds(views)
        elapsed = time.time() - started
        if seconds is None or abs(seconds - (300 - elapsed)) > 2.5:
            fail("the countdown shows %r s after %.1f s (from 300)" % (seconds, elapsed))
        record = watch.wait(lambda r: True, "a record back in portrait")
        if (record["currentSlide"], record["currentAnimation"]) != position:
            fail("back in portrait the presenter is on %r, not %r" % (record, position))
        print("Time, slides & notes: the window 375 x 667, the countdown %d s after %.1f s" % (seconds, elapsed))

        view.click("Time & slides", "UILabel")
        view.still()
        view.click("Notes only", "UILabel")
        view.still()
        views = view.presenter(landscape=False)
        if view.size() != (375, 667):
            fail("a portrait layout turned the window: %s" % (view.size(),))
        if not any(v["type"] == "SlideNotesView" for v in views) or any(v["type"] == "UISegmentedControl"
                                                                     for v in views):
            fail("Notes only shows %s" % sorted({v["type"] for v in views}))
        print("Time & slides, then Notes only: in place, the notes without the clock")

        view.key("Escape")
        view.click("OK")
        view.gone()
        view.still()
        stored = settings_values(settings)
        if stored != {"layoutTrayIconSelected": "3", "preferredOrientation": "1"}:
            fail("the settings file holds %r" % stored)
        print("settings.xml: %r" % stored)
        view.click("Play")
        view.click("Practice Presentation")
        view.still()
        views = view.presenter(landscape=False)
        if not any(v["type"] == "SlideNotesView" for v in views) or any(v["type"] == "UISegmentedControl"
                                                                     for v in views):
            fail("the next practice did not open in Notes only: %s" % sorted({v["type"] for v in views}))
        print("practised again: Notes only")
        if view.process.poll() is not None:
            fail("kelmo view ended: " + open(view.log, errors="replace").read()[-300:])
    finally:
        view.end()
        watch.end()


def strip_items(views):
    """The strip's item numbers shown, with each item's view."""
    strips = [v for v in views if v["type"] == "UICollectionView" and v["x"] < 5]
    if not strips:
        return None, []
    s = strips[-1]
    labels = [v for v in views if v["type"] == "UILabel" and re.fullmatch(r"\d+", v.get("text", ""))
              and s["x"] <= v["x"] < s["x"] + s["w"] and s["y"] <= v["y"] < s["y"] + s["h"]]
    return s, sorted(labels, key=lambda v: v["y"])


def selected_items(views):
    """The numbers of the strip's items drawn selected: an item whose
    content holds the highlight (a plain view of the item's width)."""
    shown = []
    for i, v in enumerate(views):
        if v["type"] != "SlideListItem":
            continue
        inside = []
        for w in views[i + 1:]:
            if w["depth"] <= v["depth"]:
                break
            inside.append(w)
        highlight = [w for w in inside if w["type"] == "UIView" and w["depth"] == v["depth"] + 2
                     and abs(w["w"] - v["w"]) < 1]
        if highlight:
            shown += [w["text"] for w in inside if w["type"] == "UILabel" and w.get("text")]
    return shown


def pad(display, root, slides):
    watch = Watch(root, "pad")
    view = View(display, root, "pad", ["--external-display", "auto"])
    try:
        view.still()
        view.key("F5")
        views = view.presenter()
        watch.wait(lambda r: True, "the presenter's record")
        view.still()
        views = view.presenter()
        tabs = [v for v in views if v["type"] == "UIButton" and not v.get("text") and v["x"] < 40
                and abs(v["y"] - 241) < 1.5]
        if not tabs:
            fail("no strip tab at 221 points below the status bar")
        tab = tabs[-1]
        if strip_items(views)[0]:
            fail("the strip shows before its tab is touched")
        # A press before the opened presenter is steady is refused, as the
        # closing press below: pressed again once the tree, read for a few
        # seconds with the pointer nudged, still shows no strip.
        def opened(views):
            strip = strip_items(views)[0]
            return strip is not None and strip["w"] <= 122.5
        for _ in range(3):
            view.click_at(tab["x"] + tab["w"] / 2, tab["y"] + tab["h"] / 2)
            view.still()
            view.views_until(opened, timeout=5)
            if opened(view.presenter()):
                break
        strip, items = strip_items(view.presenter())
        if not strip or strip["w"] > 122.5:
            fail("the tab opened no strip of at most 122 points: %r" % strip)
        numbers = [int(v["text"]) for v in items]
        if not numbers or numbers[0] != 1 or 2 in numbers or numbers != sorted(numbers) or any(
                b - a != (2 if a == 1 else 1) for a, b in zip(numbers, numbers[1:])):
            fail("the strip lists %s (slide 2 is hidden)" % numbers)
        print("the strip tray: %g points wide, items %s (of %d slides)" % (strip["w"], numbers, slides))

        audience = slide_captures.screen(display, WORK, 1)
        target = [v for v in items if v["text"] == "4"]
        if not target:
            fail("no item 4 shown in the strip")
        t = target[0]
        view.click_at(t["x"] + t["w"] / 2, t["y"] - 10)
        record = watch.wait(lambda r: r["currentSlide"] == 3, "slide 4 from the strip")
        if record["currentAnimation"] != 0:
            fail("the strip moved to slide 4 at build %d" % record["currentAnimation"])
        view.still()
        views = view.views_until(lambda views: selected_items(views) == ["4"])
        if selected_items(views) != ["4"]:
            fail("after the click the strip's selected items are %s" % selected_items(views))
        time.sleep(1.0)
        moved = slide_captures.screen(display, WORK, 1)
        if np.abs(moved - audience).mean() < 0.5:
            fail("the audience screen did not follow the strip")
        print("a click on item 4: slide 4 at build 0, the audience screen followed")

        view.key("Right")
        record = watch.wait(lambda r: r["currentSlide"] != 3 or r["currentAnimation"] != 0, "a step")
        view.still()
        strip, items = strip_items(view.presenter())
        want = [str(record["currentSlide"] + 1)]
        selected = selected_items(view.views_until(lambda views: selected_items(views) == want))
        if selected != [str(record["currentSlide"] + 1)]:
            fail("after a step the strip's selected items are %s, the presenter's slide %d" % (
                selected, record["currentSlide"] + 1))
        print("a step on: the strip selects item %s" % selected[0])

        # The tab rides on the strip's edge.
        tabs = [v for v in view.presenter() if v["type"] == "UIButton" and not v.get("text")
                and abs(v["x"] - strip["w"]) < 1.5 and abs(v["y"] - 241) < 1.5]
        if not tabs:
            fail("no strip tab beside the open strip")
        tab = tabs[-1]
        # A press while the row still turns after the step is refused (the
        # screen is not steady): on a loaded machine the click can meet the
        # end of the turn, so the tab is pressed again once the tree, read
        # a few times, still shows the strip.
        closed = False
        for _ in range(3):
            view.click_at(tab["x"] + tab["w"] / 2, tab["y"] + tab["h"] / 2)
            view.still()
            deadline = time.time() + 5
            while time.time() < deadline:
                subprocess.run(["xdotool", "mousemove_relative", "--", "1", "0"], env=view.env, timeout=30)
                time.sleep(0.5)
                if not strip_items(view.presenter())[0]:
                    closed = True
                    break
            if closed:
                break
        if not closed:
            fail("the tab left the strip on show")
        print("the tab closed the strip")
        if view.process.poll() is not None:
            fail("kelmo view ended: " + open(view.log, errors="replace").read()[-300:])
    finally:
        view.end()
        watch.end()


def main():
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    deck = os.path.join(root, "Documents", "deck.pptx")
    shutil.copyfile(os.path.join(CORPUS, DECK), deck)
    slides = hide_slide(deck, 1)
    server, display = xvfb.start_xvfb("%dx%dx24" % SCREEN, more_screens=("%dx%dx24" % OUTSIDE,))
    try:
        phone(display, root, os.path.join(root, "settings.xml"))
        pad(display, root, slides)
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
