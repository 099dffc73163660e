"""The editor's slide view (its full constructor) in kelmo view's window
under Xvfb, for a gradient and picture background with a footer
(45541_Footer.pptx slide 1), layout gradients (themes.pptx slide 2) and a
PPT's logo, slide number and bullets (bug58718_008558.ppt slide 1). The
slide's place in the window comes from the view tree; the capture of that
place against
  - the harness's render of the same view at the same frame
    (kelmo convert --screen --window): the UI layer's window rule, both on
    one pixel grid;
  - kelmo convert --screen of the slide at the size shown: the window's
    slide sits at a fraction of a pixel: every pixel off an edge within 8,
    edges within 40 of a neighbour (glyph edges may shade otherwise: a
    quarter of the edges at most), and inside each text box the ink boxes
    agree within 1 pixel.
Every capture also shows more than white, so a match shows something.

Usage: slide_window_xvfb.py KELMO CORPUS WORK
"""

import math
import os
import re
import shutil
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402

KELMO, CORPUS, WORK = sys.argv[1:4]
DECKS = [("poi/slideshow/45541_Footer.pptx", 1), ("poi/slideshow/themes.pptx", 2),
         ("poi/slideshow/bug58718_008558.ppt", 1)]
WIDTH, HEIGHT = 1024, 768
# The window's slide against a drawing on another pixel grid: a hard edge
# a quarter pixel apart moves about 30 levels.
EDGE_TOLERANCE = 40
# Glyphs drawn straight into a picture and drawn by the window's text
# views at a fraction of a pixel apart shade their edges differently (their
# ink boxes and every flat pixel agree): at most this share of the edges.
MOVED_EDGES = 0.25
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + [str(a) for a in arguments], capture_output=True, text=True, timeout=300,
                            env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    if result.returncode != 0:
        raise RuntimeError("kelmo %s: %s" % (" ".join(str(a) for a in arguments), result.stderr.strip()))
    return result.stdout


def rgb(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(float)


def edges_of(image):
    """Each pixel's 3 x 3 neighbourhood, and where it spans more than 24
    in a channel (an edge)."""
    pad = np.pad(image, ((1, 1), (1, 1), (0, 0)), mode="edge")
    stack = np.stack([pad[1 + dy:1 + dy + image.shape[0], 1 + dx:1 + dx + image.shape[1]]
                      for dy in (-1, 0, 1) for dx in (-1, 0, 1)])
    return stack, (stack.max(axis=0) - stack.min(axis=0)).max(axis=2) > 24


def text_rule(got, want, boxes):
    """The window's slide against a drawing on another pixel grid. Answers
    the pixels off an edge in both pictures that differ by more than 8 (a
    fill, picture or background drawn otherwise: none may), the share of
    the drawing's edge pixels with no neighbour within EDGE_TOLERANCE
    (glyph edges drawn at another sub-pixel phase), and the text boxes whose
    ink boxes differ by more than a pixel."""
    stack, edge = edges_of(want)
    _, got_edge = edges_of(got)
    direct = np.abs(got - want).max(axis=2)
    nearest = np.abs(stack - got[None]).max(axis=3).min(axis=0)
    flat = int(((~edge) & (~got_edge) & (direct > 8)).sum())
    edges = float((edge & (nearest > EDGE_TOLERANCE)).sum()) / max(1, int(edge.sum()))
    inked = []
    for x0, y0, x1, y1 in boxes:
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(edge.shape[1], x1), min(edge.shape[0], y1)
        if x1 <= x0 or y1 <= y0:
            continue
        ink = []
        for e in (got_edge, edge):
            ys, xs = np.nonzero(e[y0:y1, x0:x1])
            ink.append(None if len(ys) == 0 else (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())))
        if (ink[0] is None) != (ink[1] is None) or (ink[0] and max(abs(a - b) for a, b in zip(*ink)) > 1):
            inked.append(ink)
    return flat, edges, inked


def text_boxes(deck, slide):
    """The inches boxes of the slide's shapes that hold text (kelmo dump)."""
    dump = kelmo("dump", deck, "shapes")
    part, box, boxes = None, None, []
    for line in dump.splitlines():
        if line.startswith("# "):
            part, box = line, None
            continue
        if part not in ("# slide %d" % slide, "# part ppt/slides/slide%d.xml" % slide):
            continue
        found = re.search(r"box=([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)", line)
        if line.lstrip().startswith("shape") and found:
            box = [float(v) for v in found.groups()]
        elif line.strip().startswith("run \"") and box and line.split('"')[1].strip() and box not in boxes:
            boxes.append(box)
    return boxes


def slide_view(tree):
    """The frame of the largest SingleSlideView the window shows."""
    views = [v for v in xvfb.shown_views(tree) if v["type"] == "SingleSlideView" and v["w"] > 300]
    return max(views, key=lambda v: v["w"]) if views else None


def exact_frame(frame, ratio):
    """The slide's frame as the editor places it (centred in the room the
    strip of 140 leaves, 95 % of its width or the window's height) where
    the tree's frame, given to a tenth of a point, is that rounded: the
    window draws at the exact place, a fraction of a pixel the tree's
    rounding would move."""
    w = min((WIDTH - 140) * 0.95, HEIGHT / ratio)
    h = w * ratio
    exact = {"x": 140 + ((WIDTH - 140) - w) / 2, "y": (HEIGHT - h) / 2, "w": w, "h": h}
    if all(abs(exact[k] - frame[k]) <= 0.05 + 1e-9 for k in exact):
        return dict(frame, **exact)
    return frame


def one_deck(display, name, number):
    deck = os.path.join(WORK, os.path.basename(name))
    shutil.copyfile(os.path.join(CORPUS, name), deck)
    stem = os.path.splitext(os.path.basename(name))[0]
    tree = os.path.join(WORK, stem + "-tree.jsonl")
    env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=tree, ASAN_OPTIONS="detect_leaks=0")
    # -o: an editable deck, so the editor's full-constructor view.
    view = subprocess.Popen([KELMO, "view", deck, "-o", os.path.join(WORK, "saved-" + os.path.basename(name))],
                            env=env, stderr=subprocess.DEVNULL)
    try:
        if not xvfb.wait_until(lambda: slide_view(tree) is not None, timeout=120):
            fail("%s: no slide view in the window" % stem)
            return
        if number > 1:
            # Thumbnail NUMBER of the strip: 100 points wide, the slide's
            # ratio high, 30 apart, from 30 down.
            shown = slide_view(tree)
            ratio = shown["h"] / shown["w"]
            centre = int(30 + (100 * ratio + 30) * (number - 1) + 50 * ratio)
            xvfb.wait_still(display, timeout=120)
            subprocess.run(["xdotool", "mousemove", "70", str(centre), "click", "1"], env=env, check=True,
                           timeout=60)
        # The slide shown and still; the capture compared until it matches
        # or 20 s pass (a loaded machine draws late).
        capture = os.path.join(WORK, stem + "-window.png")
        harness = os.path.join(WORK, stem + "-harness.png")
        screen = os.path.join(WORK, stem + "-screen.png")
        deadline = time.time() + 20
        made = None
        ratio = None
        while True:
            time.sleep(0.5)
            pixels = xvfb.wait_still(display, timeout=120)
            got_all = np.frombuffer(pixels, dtype=np.uint8).reshape(HEIGHT, WIDTH, 3).astype(float)
            frame = slide_view(tree)
            if ratio is None:
                kelmo("convert", "--screen", "--page", number, deck, screen)
                with Image.open(screen) as drawn:
                    ratio = drawn.height / drawn.width
            frame = exact_frame(frame, ratio)
            key = (frame["x"], frame["y"], frame["w"], frame["h"])
            if made != key:
                kelmo("convert", "--screen", "--page", number, "--window", "%.6f,%.6f,%.6f,%.6f" % key, deck,
                      harness)
                # The slide's width in inches, from a drawing at 96 dpi.
                kelmo("convert", "--screen", "--page", number, deck, screen)
                inches = Image.open(screen).width / 96.0
                kelmo("convert", "--screen", "--page", number, "--dpi", "%.6f" % (frame["w"] / inches), deck,
                      screen)
                made = key
            # One pixel grid with the harness: the pixels wholly inside
            # the view, less one a side.
            left, top = math.ceil(frame["x"]) + 1, math.ceil(frame["y"]) + 1
            right, bottom = math.floor(frame["x"] + frame["w"]) - 1, math.floor(frame["y"] + frame["h"]) - 1
            want = rgb(harness)
            got = got_all[top:bottom, left:right]
            off_harness = xvfb.window_rule(got, want[top:bottom, left:right]) if want.shape[0] >= bottom and \
                want.shape[1] >= right else got.size
            # Against convert --screen, less the 2 pixels of each side that
            # blend with the window.
            drawn = rgb(screen)[2:-2, 2:-2]
            ox, oy = int(round(frame["x"])) + 2, int(round(frame["y"])) + 2
            shown = got_all[oy:oy + drawn.shape[0], ox:ox + drawn.shape[1]]
            scale = frame["w"] / inches
            boxes = [(int(b[0] * scale) - 4, int(b[1] * scale) - 4, int((b[0] + b[2]) * scale) + 1,
                      int((b[1] + b[3]) * scale) + 1) for b in text_boxes(deck, number)]
            flat, edges, inked = (text_rule(shown, drawn, boxes) if shown.shape == drawn.shape
                                  else (drawn.size, 1.0, ["size %s" % (shown.shape,)]))
            if not off_harness and not flat and edges <= MOVED_EDGES and not inked:
                break
            if time.time() > deadline:
                Image.fromarray(got_all.astype(np.uint8)).save(capture)
                fail("%s slide %d: the window breaks the rule against the harness's render in %d pixels; against "
                     "convert --screen %d pixels off the edges, %.3f of the edges moved, ink boxes %s (%s, %s, %s)"
                     % (stem, number, off_harness, flat, edges, inked[:3], capture, harness, screen))
                return
        coloured = int((got.min(axis=2) < 200).sum())
        if coloured < got.shape[0] * got.shape[1] // 50:
            fail("%s slide %d: the window's slide is nearly all white (%d coloured pixels)" % (stem, number, coloured))
            return
        print("%s slide %d (%.1fx%.1f at %.2f,%.2f): the window equals the harness's render; against convert "
              "--screen no pixel off the edges, %.3f of the edges moved" % (stem, number, frame["w"], frame["h"],
                                                                           frame["x"], frame["y"], edges))
    finally:
        view.terminate()
        try:
            view.wait(timeout=30)
        except subprocess.TimeoutExpired:
            view.kill()
            view.wait()


def refusals():
    """--window's frame and company refused with the usage status (2), a
    slide past the end with 1, OUT never written."""
    deck = os.path.join(CORPUS, DECKS[0][0])
    document = os.path.join(CORPUS, "generated", "gen-docx-pydocx-sections.docx")
    out = os.path.join(WORK, "refused.png")
    cases = [
        (["--screen", "--window", "1,2,3", deck, out], 2),
        (["--screen", "--window", "1,2,3,4,5", deck, out], 2),
        (["--screen", "--window", "0,0,nan,10", deck, out], 2),
        (["--screen", "--window", "0,0,0,10", deck, out], 2),
        (["--screen", "--window", "-1,0,10,10", deck, out], 2),
        (["--screen", "--window", "8000,0,500,10", deck, out], 2),
        (["--screen", "--window", "0,0,1e308,10", deck, out], 2),
        (["--window", "0,0,10,10", deck, out], 2),
        (["--screen", "--dpi", "72", "--window", "0,0,10,10", deck, out], 2),
        (["--screen", "--window", "0,0,10,10", deck, os.path.join(WORK, "refused.pdf")], 2),
        (["--screen", "--window", "0,0,10,10", document, out], 2),
        (["--screen", "--window", "0,0,10,10", deck, os.path.join(WORK, "refused.csv")], 2),
        (["--screen", "--window", "0,0,10,10", "--page", "999", deck, out], 1),
    ]
    for arguments, status in cases:
        result = subprocess.run([KELMO, "convert"] + arguments, capture_output=True, text=True, timeout=120,
                                env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        if result.returncode != status or not result.stderr.strip():
            fail("kelmo convert %s: status %d (%s), not %d with a reason"
                 % (" ".join(arguments[:-2]), result.returncode, result.stderr.strip()[:200], status))
        for written in (out, os.path.join(WORK, "refused.pdf"), os.path.join(WORK, "refused.csv")):
            if os.path.exists(written):
                fail("kelmo convert %s wrote %s" % (" ".join(arguments[:-2]), written))
                os.remove(written)


refusals()
server, display = xvfb.start_xvfb("%dx%dx24" % (WIDTH, HEIGHT))
try:
    for name, number in DECKS:
        try:
            one_deck(display, name, number)
        except RuntimeError as error:
            fail("%s: %s" % (name, error))
finally:
    server.terminate()
    server.wait()
if failures:
    sys.exit(1)
print("ok: %d slides shown in the window as the harness and convert --screen draw them" % len(DECKS))
