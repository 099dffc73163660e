"""The presenter's full screen in kelmo view under Xvfb with two X screens,
on a container's copy of a corpus deck (run by presenter_fullscreen_xvfb.sh).

`kelmo view --idiom pad --external-display auto` and F5 open the presenter
with the second X screen as the audience's. Control + wheel up over the
current slide pops it out: once still, only the slide and "Close" show,
the window equals its golden capture (written with KELMO_UPDATE_GOLDEN=1),
the slide's image view holds a picture twice the area's size each way
(the view tree's imageWidth and imageHeight), and the area shows
LibreOffice's PDF page 1, rasterised at the area's size, nearest of all
pages. Right moves to slide 2 at once: no tree written during the step
shows a second slide area (the carousel's row), the area shows page 2 and
the audience screen equals `kelmo play --external` of slide 2. "Close"
brings the normal screen back (the current slide at its earlier area, the
previous and next slides beside it); Control + wheel up and down enter
and leave again."""

import os
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_captures  # noqa: E402
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "golden", "presenter-fullscreen-pad.png")
DECK = "poi/slideshow/alterman_security.pptx"
WIDTH, HEIGHT = 1024, 768
OUTSIDE = (1280, 720)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class View:
    """The kelmo view process on the server's first screen."""

    def __init__(self, display, root):
        self.display = display
        self.tree = os.path.join(WORK, "views.jsonl")
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree,
                        ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
        self.log = os.path.join(WORK, "stderr.txt")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [KELMO, "view", "--container", root, "/Documents/deck.pptx", "--idiom", "pad",
                 "--external-display", "auto"], env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env, check=True,
                       capture_output=True, timeout=60)

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True, timeout=30)

    def still(self):
        rgb = xvfb.wait_still(self.display, timeout=90)
        return np.frombuffer(rgb, dtype=np.uint8).reshape(HEIGHT, WIDTH, 3).astype(int)

    def presenter_views(self):
        """The views one level under the presenter's root, or None."""
        views = xvfb.shown_views(self.tree)
        roots = [v for v in views if v["type"] == "PresentersModeRootView"]
        if not roots:
            return None
        depth = roots[-1]["depth"] + 1
        return [v for v in views if v["depth"] == depth]

    def areas(self, views):
        """The slide areas (image or live views wider than 100 points), the
        largest first."""
        found = [v for v in views if v["type"] in ("UIImageView", "SingleSlideView") and v["w"] > 100]
        return sorted(found, key=lambda v: -v["w"] * v["h"])

    def wait_areas(self, condition, what, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            views = self.presenter_views()
            if views is not None and condition(self.areas(views)):
                return self.areas(views), views
            time.sleep(0.1)
        fail("%s: the presenter shows %r" % (what, self.presenter_views()))

    def wheel(self, area, button):
        """One Control + wheel step over the middle of the area."""
        self.xdo("mousemove", str(int(area["x"] + area["w"] / 2)), str(int(area["y"] + area["h"] / 2)))
        self.xdo("keydown", "ctrl", "click", str(button), "keyup", "ctrl")

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def pdf_pages(pdf, size):
    """LibreOffice's pages rasterised at SIZE, by page from 1."""
    folder = os.path.join(WORK, "pages-%dx%d" % size)
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["pdftoppm", "-png", "-scale-to-x", str(size[0]), "-scale-to-y", str(size[1]), pdf,
                    os.path.join(folder, "page")], check=True, timeout=240)
    pages = {}
    for name in os.listdir(folder):
        if name.startswith("page-") and name.endswith(".png"):
            pages[int(name[5:-4])] = np.array(Image.open(os.path.join(folder, name)).convert("RGB")).astype(float)
    return pages


def crop(shot, area):
    x, y = int(round(area["x"])), int(round(area["y"]))
    return shot[y:y + int(round(area["h"])), x:x + int(round(area["w"]))].astype(float)


def expect_page(what, shot, area, pages, want, limit=None):
    """The area shows page WANT: the nearest of all pages by mean
    difference at 128 x 96 (text edges of two renderers apart), and, with
    LIMIT, within that mean difference a channel at the area's size."""
    got = crop(shot, area)

    def small(picture):
        return np.array(Image.fromarray(picture.astype(np.uint8)).resize((128, 96), Image.BILINEAR)).astype(float)

    scores = sorted((float(np.abs(small(page) - small(got)).mean()), number) for number, page in pages.items())
    page = pages[want]
    h, w = min(page.shape[0], got.shape[0]), min(page.shape[1], got.shape[1])
    whole = float(np.abs(page[:h, :w] - got[:h, :w]).mean())
    print("%s: the area %.1fx%.1f shows page %d (mean difference %.1f, next page %.1f; %.1f at full size)"
          % (what, area["w"], area["h"], scores[0][1], scores[0][0], scores[1][0], whole))
    if scores[0][1] != want:
        Image.fromarray(shot.astype(np.uint8)).save(os.path.join(WORK, "capture-%s.png" % what.replace(" ", "-")))
        fail("%s: the area shows PDF page %d, not %d" % (what, scores[0][1], want))
    if limit is not None and whole > limit:
        fail("%s: the area is %.1f a channel from page %d on average" % (what, whole, want))


def expect_full_screen(view, what):
    """Only the slide and "Close" show; returns the slide area."""
    areas, views = view.wait_areas(lambda a: len(a) == 1 and a[0]["w"] > 700, what)
    texts = sorted({v.get("text") for v in views if v.get("text")})
    if texts != ["Close"]:
        fail("%s: the presenter shows the texts %r besides the slide, not only \"Close\"" % (what, texts))
    kinds = {v["type"] for v in views}
    for kind in ("UISegmentedControl", "SlideNotesView", "UIProgressView"):
        if kind in kinds:
            fail("%s: a %s shows in full screen" % (what, kind))
    return areas[0]


def against_golden(shot):
    if os.environ.get("KELMO_UPDATE_GOLDEN"):
        Image.fromarray(shot.astype(np.uint8)).save(GOLDEN)
        print("golden written: " + GOLDEN)
        return
    if not os.path.exists(GOLDEN):
        fail("no golden %s; write it with KELMO_UPDATE_GOLDEN=1" % GOLDEN)
    golden = np.array(Image.open(GOLDEN).convert("RGB")).astype(int)
    try:
        slide_captures.compare("full screen against its golden", shot, golden, WORK)
    except slide_captures.Failure as failure:
        fail(str(failure))


def main():
    libreoffice.skip_unless_available(uno=False)
    root = os.path.join(WORK, "root")
    subprocess.run([KELMO, "container", "init", root], check=True, capture_output=True)
    deck = os.path.join(root, "Documents", "deck.pptx")
    shutil.copyfile(os.path.join(CORPUS, DECK), deck)
    original = os.path.join(WORK, "original.pptx")
    shutil.copyfile(deck, original)
    pdf = libreoffice.convert([original], "pdf", os.path.join(WORK, "lo"))[os.path.abspath(original)]

    server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT), more_screens=("%dx%dx24" % OUTSIDE,))
    view = None
    try:
        view = View(display, root)
        view.still()
        view.key = lambda name: view.xdo("key", name)
        view.key("F5")
        areas, views = view.wait_areas(lambda a: len(a) >= 2, "the presenter")
        view.still()
        areas, views = view.wait_areas(lambda a: len(a) >= 2, "the presenter, still")
        normal = areas[0]
        print("the presenter: the current slide at %.1f,%.1f %.1fx%.1f" % (normal["x"], normal["y"], normal["w"],
                                                                         normal["h"]))

        # Control + wheel up: the pinch outwards.
        view.wheel(normal, 4)
        full = expect_full_screen(view, "Control + wheel up")
        time.sleep(1.0)  # the 0.1 s deferral and the 0.7 s cross-fade
        shot = view.still()
        full = expect_full_screen(view, "full screen, still")
        against_golden(shot)
        want = (2 * full["w"], 2 * full["h"])
        got = (full.get("imageWidth", 0), full.get("imageHeight", 0))
        print("full screen: the area %.1fx%.1f, its picture %dx%d" % (full["w"], full["h"], got[0], got[1]))
        if abs(got[0] - want[0]) > 2 or abs(got[1] - want[1]) > 2:
            fail("the full-screen picture is %dx%d, not twice the area (%.0fx%.0f)" % (got + want))
        size = (int(round(full["w"])), int(round(full["h"])))
        expect_page("full screen, slide 1", shot, full, pdf_pages(pdf, size), 1, limit=12)

        # Right: at once, no carousel row, the audience screen following.
        view.key("Right")
        deadline = time.time() + 1.0
        while time.time() < deadline:
            views = view.presenter_views() or []
            if len(view.areas(views)) > 1:
                fail("Right in full screen showed the row of slides: %r" % view.areas(views))
            time.sleep(0.03)
        shot = view.still()
        full = expect_full_screen(view, "full screen after Right")
        expect_page("full screen, after Right", shot, full, pdf_pages(pdf, size), 2)
        try:
            slide_captures.compare("the audience screen after Right", slide_captures.screen(display, WORK, 1),
                                   slide_captures.render(KELMO, WORK, original, 2, OUTSIDE, external=OUTSIDE), WORK)
        except slide_captures.Failure as failure:
            fail(str(failure))

        # "Close": the normal screen, the slides beside the current one.
        close = [v for v in views if v.get("text") == "Close"][-1]
        view.xdo("mousemove", str(int(close["x"] + close["w"] / 2)), str(int(close["y"] + close["h"] / 2)),
                 "click", "1")
        view.still()
        areas, views = view.wait_areas(lambda a: len(a) >= 3, "after Close")
        back = areas[0]
        if any(abs(back[k] - normal[k]) > 1 for k in ("x", "y", "w", "h")):
            fail("after Close the current slide is at %r, not %r" % (back, normal))
        print("Close: the normal screen, %d slide areas" % len(areas))

        # Control + wheel up, then down: in and out again.
        view.wheel(back, 4)
        expect_full_screen(view, "Control + wheel up again")
        view.still()
        full = expect_full_screen(view, "full screen again")
        view.wheel(full, 5)
        view.still()
        areas, views = view.wait_areas(lambda a: len(a) >= 3, "Control + wheel down")
        print("Control + wheel down: the normal screen, %d slide areas" % len(areas))
        if view.process.poll() is not None:
            fail("kelmo view ended: " + open(view.log, errors="replace").read()[-300:])
    finally:
        if view:
            view.end()
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
