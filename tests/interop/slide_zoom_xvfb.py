"""The slide's zoom in kelmo view under Xvfb, driven with xdotool on
themes.pptx: Control+wheel up over the slide makes the slide view 1.1
times its fit and lays its frames out at that size (the window's view
list: their widths follow, no stretched picture of the old size), and it
stays there past the snap's delay; two steps down reach 0.91, which snaps
back to the fit half a second later. Then the window resized taller than
wide turns the editor (its strip along the bottom) and back (down the side).

Usage: slide_zoom_xvfb.py KELMO CORPUS WORK
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECK = "poi/slideshow/themes.pptx"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def xdo(display, *arguments):
    subprocess.run(["xdotool"] + [str(a) for a in arguments], env=dict(os.environ, DISPLAY=display), check=True,
                   timeout=30)


def views(tree, kind):
    return [v for v in xvfb.shown_views(tree) if v["type"] == kind]


def wait_width(tree, kind, width, timeout=120):
    """Waits until the first view of the kind is WIDTH wide (within a
    point); answers the view, or fails naming the last width seen."""
    deadline = time.time() + timeout
    seen = None
    while time.time() < deadline:
        found = views(tree, kind)
        if found:
            seen = found[0]
            if abs(seen["w"] - width) <= 1:
                return seen
        time.sleep(0.2)
    fail("the %s is %s wide, not %.1f (shown: %s)" % (kind, seen["w"] if seen else "never shown", width,
                                                      [(v["type"], v["w"]) for v in xvfb.shown_views(tree)][:12]))


def spread(tree):
    """The first two frames' difference in width: each frame adds the same
    margin for its handles, so the difference follows the slide's scale."""
    frames = views(tree, "RectangleFrameView")
    return frames[0]["w"] - frames[1]["w"] if len(frames) > 1 else 0


def wait_spread(tree, value, timeout=120):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if abs(spread(tree) - value) <= 2:
            return
        time.sleep(0.2)
    fail("the frames' widths differ by %.1f, not %.1f: not laid out at the slide's size" % (spread(tree), value))


def wheel(display, button, at):
    xdo(display, "mousemove", int(at[0]), int(at[1]))
    xdo(display, "keydown", "ctrl", "click", button, "keyup", "ctrl")


def main():
    server, display = xvfb.start_xvfb("1024x768x24")
    tree = os.path.join(WORK, "tree.jsonl")
    out = os.path.join(WORK, "zoomed.pptx")
    view = subprocess.Popen([KELMO, "view", os.path.join(CORPUS, DECK), "-o", out],
                            env=dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree))
    try:
        deadline = time.time() + 180
        while not views(tree, "RectangleFrameView") and time.time() < deadline:
            time.sleep(0.3)
        xvfb.wait_still(display, timeout=120)
        slide = views(tree, "SingleSlideView")
        frames = views(tree, "RectangleFrameView")
        if not slide or not frames:
            fail("no slide view with frames shown")
        fit, frame = slide[0], frames[0]
        fit_spread = spread(tree)
        if abs(fit_spread) < 20:
            fail("the slide's first two frames are nearly as wide: %s" % [f["w"] for f in frames])
        centre = (fit["x"] + fit["w"] / 2, fit["y"] + fit["h"] / 2)
        wheel(display, 4, centre)
        zoomed = wait_width(tree, "SingleSlideView", fit["w"] * 1.1)
        wait_spread(tree, fit_spread * 1.1)
        # Past the snap's delay: 1.1 is no snap's scale.
        time.sleep(1.5)
        xvfb.wait_still(display, timeout=120)
        wait_width(tree, "SingleSlideView", fit["w"] * 1.1, timeout=5)
        print("Control+wheel up: the slide %.1f wide, its frame %.1f (fit %.1f, %.1f)" % (
            zoomed["w"], views(tree, "RectangleFrameView")[0]["w"], fit["w"], frame["w"]))
        centre = (zoomed["x"] + zoomed["w"] / 2, zoomed["y"] + zoomed["h"] / 2)
        wheel(display, 5, centre)
        wheel(display, 5, centre)
        # 1.1 / 1.1 / 1.1 is near the fit: snapped back to it.
        wait_width(tree, "SingleSlideView", fit["w"])
        # The snap's zoom animates, then settles: the fit laid out again,
        # the zoom label gone.
        time.sleep(1)
        xvfb.wait_still(display, timeout=120)
        wait_spread(tree, fit_spread)
        wait_width(tree, "SingleSlideView", fit["w"], timeout=5)
        if views(tree, "ZoomLabel"):
            fail("the zoom label stays after the snap settled")
        subprocess.run(["import", "-display", display, "-window", "root", os.path.join(WORK, "fit-again.png")],
                       check=True, timeout=60)
        print("two steps down: snapped back to the fit, %.1f wide" % views(tree, "SingleSlideView")[0]["w"])
        # The window turned taller than wide is a rotation: the strip runs
        # along the bottom; turned back, down the side again.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Kelmo"], capture_output=True,
                               text=True, env=dict(os.environ, DISPLAY=display), timeout=60)
        window = found.stdout.split()[0]
        for size, along in (((700, 760), True), ((1024, 768), False)):
            xdo(display, "windowsize", window, str(size[0]), str(size[1]))
            deadline = time.time() + 120
            while True:
                strip = views(tree, "ScrollingSlideList")
                if strip and (strip[0]["w"] > strip[0]["h"]) == along:
                    break
                if time.time() > deadline:
                    fail("the window %dx%d: the strip is %s" % (size[0], size[1],
                                                                 [(v["w"], v["h"]) for v in strip]))
                time.sleep(0.3)
            print("the window %dx%d: the strip %.0f x %.0f" % (size[0], size[1], strip[0]["w"], strip[0]["h"]))
    finally:
        view.terminate()
        try:
            view.wait(timeout=30)
        except subprocess.TimeoutExpired:
            view.kill()
        server.terminate()
        server.wait(timeout=30)
    print("ok")


main()
