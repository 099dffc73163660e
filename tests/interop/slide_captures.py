"""Captures of kelmo view's slide windows under Xvfb against kelmo play's
renders: shared by slide_show_xvfb and presenter_xvfb."""

import os
import subprocess
import time

import numpy as np
from PIL import Image

# A capture against a render: off an edge within 8 a channel, on an edge
# within 40 of some pixel of the render's 3 x 3 neighbourhood (the window
# may place an edge a fraction of a pixel apart); this share may break it.
TOLERANCE = 0.002


class Failure(Exception):
    pass


def render(kelmo, work, deck, slide, size, taps=0, external=None):
    """kelmo play's frame of the slide (from 1) at SIZE after TAPS taps;
    with EXTERNAL (w, h) the external display's letterboxed frame."""
    # Kept per deck, slide, taps and size: later calls reuse the frame.
    out = os.path.join(work, "render-%s-%d-%d-%dx%d%s.png" % (os.path.basename(deck), slide, taps, size[0], size[1],
                                                             "-external" if external else ""))
    if not os.path.exists(out):
        more = ["--external-display", "%dx%d" % external, "--external"] if external else []
        subprocess.run([kelmo, "play", deck, "--slide", str(slide), "--size", "%dx%d" % size, "--taps", str(taps),
                        "-o", out] + more, check=True, stderr=subprocess.DEVNULL, timeout=240)
    return np.array(Image.open(out).convert("RGB")).astype(int)


def screen(display, work, number, timeout=60):
    """X screen NUMBER of DISPLAY once two captures 0.3 s apart agree."""
    path = os.path.join(work, "screen-%d.png" % number)
    previous = None
    deadline = time.time() + timeout
    while time.time() < deadline:
        subprocess.run(["import", "-display", "%s.%d" % (display, number), "-window", "root", "png:" + path],
                       check=True, timeout=60, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shot = np.array(Image.open(path).convert("RGB")).astype(int)
        if previous is not None and np.array_equal(shot, previous):
            return shot
        previous = shot
        time.sleep(0.3)
    raise Failure("X screen %d did not settle" % number)


def differences(got, want):
    """How many pixels of GOT break the window rule against WANT."""
    if got.shape != want.shape:
        raise Failure("capture %s against render %s" % (got.shape, want.shape))
    height, width = want.shape[:2]
    pad = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    stack = np.stack([pad[1 + dy:1 + dy + height, 1 + dx:1 + dx + width] for dy in (-1, 0, 1) for dx in (-1, 0, 1)])
    edge = (stack.max(axis=0) - stack.min(axis=0)).max(axis=2) > 24
    direct = np.abs(got - want).max(axis=2)
    nearest = np.abs(stack - got[None]).max(axis=3).min(axis=0)
    return int(np.where(edge, nearest > 40, direct > 8).sum())


def compare(what, got, want, work, tolerance=TOLERANCE):
    """Fails when more than TOLERANCE of the pixels break the rule; the
    capture is kept in WORK then."""
    bad = differences(got, want)
    print("%s: %d pixels break the window rule" % (what, bad))
    if bad > tolerance * want.shape[0] * want.shape[1]:
        name = "".join(c if c.isalnum() else "-" for c in what)
        Image.fromarray(got.astype(np.uint8)).save(os.path.join(work, "capture-%s.png" % name))
        Image.fromarray(want.astype(np.uint8)).save(os.path.join(work, "want-%s.png" % name))
        raise Failure("%s: the window differs from kelmo play's frame" % what)
