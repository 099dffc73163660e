"""Masked builds' frames and the circle gradient masks against numpy.

Builds: decks of one-object slides (masked_builds_deck), one build a slide:
blinds (horizontal, vertical, neither), checkerboard (across, down), the
shape effect's eight choices, wheel and wedge, each as entrance and exit, on
a white rectangle of 600 x 300, 1000 x 750 and 300 x 600 points, and the
families on a picture and a text box of 600 x 300. One `kelmo play
--each-slide` run a deck writes every slide's frames at t = 0, 0.25, 0.5,
0.75 and 1 of its build, plus slides at rest. Each frame must equal the
object at rest times the mask the effect's geometry gives at that time
(bands and band masks, cell groups and sweeping gradients, hole pictures
and rectangles, gradient half-planes, sectors and fans), evaluated here at
each pixel's centre: layer positions and scales interpolated linearly,
gradient stops, nested masks in their layers' coordinates. The edge-pixel
rule: a pixel within a few pixels of a hard edge of the reference (where it
changes by more than a step) is left out; the rest must agree within 12
levels. At t = 0 of an entrance the object is hidden; at the end an
entrance shows it whole and an exit has hidden it.

Gradient masks: circle_gradient_demo --masks writes the grey mask of every
shape (0 to 3 and 5), both isIn values and the five times at two sizes;
each must equal the radial or linear gradients the view's geometry gives,
within a grey level off the pieces' edges.

Usage: masked_builds_numpy.py KELMO DEMO WORK_DIR
"""

import json
import os
import subprocess
import sys
import time

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masked_builds_deck as deck  # noqa: E402

PI = np.pi
TIMES = [0, 0.25, 0.5, 0.75, 1.0]
ENTRANCE, EXIT = 0x40000000, 0x80000000
HORIZONTAL, IN, OUT = 0x10, 0x40, 0x80
BOX, DIAMOND, PLUS, SHAPE = 0x1000000, 0x2000000, 0x3000000, 0x3000000
FAN_BASE = float(np.float32(0.15707964))
SIZES = [(600, 300), (1000, 750), (300, 600)]
F32 = np.float32


def lerp(a, b, t):
    return a + (b - a) * t


def union(a, b):
    return 1 - (1 - a) * (1 - b)


def gradient(lx, ly, w, h, start, end, alphas, locations):
    """A gradient layer's alpha at its own coordinates: zero outside its
    size, the stops along start to end (unit points), the ends extended."""
    sx, sy, ex, ey = start[0] * w, start[1] * h, end[0] * w, end[1] * h
    dx, dy = ex - sx, ey - sy
    len2 = dx * dx + dy * dy
    u = ((lx - sx) * dx + (ly - sy) * dy) / len2 if len2 > 0 else np.zeros_like(lx)
    a = np.interp(u, locations, alphas)
    return np.where((lx < 0) | (ly < 0) | (lx > w) | (ly > h), 0.0, a)


def two_stops(lx, ly, w, h, start, end, white_first):
    return gradient(lx, ly, w, h, start, end, [1, 0] if white_first else [0, 1], [0, 1])


def seam(lx, ly, w, h, alpha):
    """Within 1.5 of the layer's sides where it shows: two layers meeting
    there are each smoothed, so their union dips."""
    near = (np.abs(lx) < 1.5) | (np.abs(ly) < 1.5) | (np.abs(lx - w) < 1.5) | (np.abs(ly - h) < 1.5)
    return near & (alpha > 0.12)


def band(u, edge):
    return np.where((u < 0) | (u > 1), 0.0, np.minimum(np.minimum(1.0, u / edge), (1 - u) / edge))


# ---- the effects' geometry ----

def blinds(options, w, h, t, x, y):
    exit_, hz = options & EXIT, options & HORIZONTAL
    bw, bh = float(F32(w / 6)), float(F32(h / 6))
    alpha = np.zeros_like(x)
    for i in range(6):
        fw, fh = (w, 1.25 * bh) if hz else (bw, h)
        g0 = (w / 2, i * bh) if hz else (i * bw, h / 2)
        g1 = (w / 2, (i + 1) * bh) if hz else ((i + 1) * bw, h / 2)
        m1 = (w / 2, 1.85 * bh) if hz else (1.85 * bw, h / 2)
        m0 = (w / 2, 0.85 * bh) if hz else (0.85 * bw, h / 2)
        at = [lerp(g1[k], g0[k], t) if exit_ else lerp(g0[k], g1[k], t) for k in (0, 1)]
        mask = [lerp(m0[k], m1[k], t) if exit_ else lerp(m1[k], m0[k], t) for k in (0, 1)]
        lx, ly = x - (at[0] - fw / 2), y - (at[1] - fh / 2)
        inside = (np.abs(lx - mask[0]) <= fw / 2) & (np.abs(ly - mask[1]) <= fh / 2)
        a = two_stops(lx, ly, fw, fh, (0.5, 0.8) if hz else (0.8, 0.5), (0.5, 1.0) if hz else (1.0, 0.5), True)
        alpha = union(alpha, np.where(inside, a, 0.0))
    return alpha


class Grid:
    """The checkerboard's cells and its sweep's stops, in single precision
    as the effect sizes them."""

    def __init__(self, w, h):
        self.ch = max(F32(1), F32(np.round(F32(h) / F32(8))))
        self.cw = max(F32(1), F32(np.round(F32(w) / F32(8))))
        self.sw = F32(np.round(self.cw * F32(15) / F32(100)))
        self.period = F32(3) * self.cw
        self.per_row = (F32(w) + self.cw / F32(2) + self.period - F32(1)) / self.period
        self.columns = F32(3) * self.per_row
        self.rows = (F32(h) + self.ch - F32(1)) / self.ch
        self.row_width = self.per_row * self.period
        self.alphas, self.locations = [], []
        at = F32(0)
        g = F32(0)
        while g < self.per_row:
            for step, a in ((self.cw, 1), (self.sw, 1), (self.cw, 0), (self.cw - self.sw, 0)):
                self.alphas.append(a)
                self.locations.append(float(at / self.row_width))
                at = at + step
            g += F32(1)
        self.cw, self.ch, self.sw, self.period = float(self.cw), float(self.ch), float(self.sw), float(self.period)
        self.per_row, self.columns, self.rows = float(self.per_row), float(self.columns), float(self.rows)


def checkerboard(grid, options, t, x, y):
    exit_ = options & EXIT
    g = grid
    gw, gh = g.columns * g.cw, g.rows * g.ch
    out = np.zeros_like(x)
    done = np.zeros(x.shape, bool)
    for r in range(2):
        for c in range(3):
            sx, sy = c * g.cw - r * g.cw / 2, r * g.ch
            qx, qy = x - sx, y - sy
            row = np.floor(qy / g.ch)
            col = np.floor(qx / g.period)
            in_x, in_y = qx - col * g.period, qy - row * g.ch
            cell = ((row >= 0) & (row % 2 == 0) & (row < g.rows) & (col >= 0) & (col < g.per_row)
                    & (in_x <= g.cw) & ~done)
            # Where two groups' cells meet both edges are smoothed: the seam
            # is left out.
            seam = np.minimum(np.minimum(in_x, g.cw - in_x), np.minimum(in_y, g.ch - in_y)) < 1
            px = gw / 2 - g.cw - g.sw + c * g.cw - r * g.cw / 2
            moved = px + g.cw + g.sw
            centre = lerp(moved, px, t) if exit_ else lerp(px, moved, t)
            a = gradient(x - (centre - gw / 2), y, gw, gh, (0, 0), (1, 0), g.alphas, g.locations)
            out = np.where(cell, np.where(seam, np.nan, a), out)
            done |= cell
    return out


# The box's four gradient edges: white first, start, end, from, to.
EDGES = [(True, (0.9, 0), (1, 0), (-0.5, 0.5), (0.1, 0.5)), (False, (0, 0), (0.1, 0), (1.5, 0.5), (0.9, 0.5)),
         (True, (0, 0.9), (0, 1), (0.5, -0.5), (0.5, 0.1)), (False, (0, 0), (0, 0.1), (0.5, 1.5), (0.5, 0.9))]


def circle_scale(w, h):
    r = max(w, h) / 2
    return max(1.5, np.hypot(w, h) / 2 / (0.8 * r))


def shape(options, w, h, t, x, y):
    out = bool(options & OUT)
    if options & ENTRANCE and out:
        window, backward = True, False  # a window growing
    elif options & EXIT and not out:
        window, backward = True, True  # a window shrinking
    else:
        window, backward = False, out  # a hole closing, or opening
    f = 1 - t if backward else t
    kind = options & SHAPE
    cx, cy = w / 2, h / 2
    if kind == 0:
        big = circle_scale(w, h)
        s = big * f if window else big * (1 - f)
        alpha = np.zeros_like(x)
        if s > 0:
            ix, iy = (x - cx) / s, (y - cy) / s
            r = max(np.floor(w), np.floor(h)) / 2
            ring = np.clip((np.hypot(ix, iy) / r - 0.8) / 0.2, 0, 1)
            alpha = np.where((np.abs(ix) <= w / 2) & (np.abs(iy) <= h / 2), 1 - ring if window else ring, 0.0)
        if window:
            return alpha
        outside = [(-0.7 * w, h / 2), (1.7 * w, h / 2), (w / 2, -0.7 * h), (w / 2, 1.7 * h)]
        inside = [(0, h / 2), (w, h / 2), (w / 2, 0), (w / 2, h)]
        for o, i in zip(outside, inside):
            px, py = lerp(o[0], i[0], f), lerp(o[1], i[1], f)
            alpha = np.where((np.abs(x - px) <= w / 2) & (np.abs(y - py) <= h / 2), 1.0, alpha)
        return alpha
    if window and kind == DIAMOND:
        s = 2 * f
        if s <= 0:
            return np.zeros_like(x)
        lx, ly = (x - cx) / s + cx, (y - cy) / s + cy
        lam = np.abs(lx - cx) / (w / 2) + np.abs(ly - cy) / (h / 2)
        return np.where((lx < 0) | (ly < 0) | (lx > w) | (ly > h), 0.0, 1 - np.clip((lam - 1) / 0.1, 0, 1))
    if window:
        s = f / 0.8
        if s <= 0:
            return np.zeros_like(x)
        lx, ly = (x - cx) / s + cx, (y - cy) / s + cy
        across, down = band(lx / w, 0.1), band(ly / h, 0.1)
        if kind == PLUS:
            return union(np.where((x >= 0) & (x <= w), down, 0.0), np.where((y >= 0) & (y <= h), across, 0.0))
        return across * down

    def edge(i, px, py):
        white, start, end, frm, to = EDGES[i]
        ax, ay = lerp(frm[0] * w, to[0] * w, f), lerp(frm[1] * h, to[1] * h, f)
        lx, ly = px - (ax - w / 2), py - (ay - h / 2)
        return two_stops(lx, ly, w, h, start, end, white), lx, ly

    alpha = np.zeros_like(x)
    seams = np.zeros(x.shape, bool)
    if kind == DIAMOND:
        rows = [(0.25, True, 0.45, 0.5, (-0.5, -0.5)), (0.25, False, -0.5, -0.45, (1.5, 1.5)),
                (0.75, True, 0.45, 0.5, (1.5, -0.5)), (0.75, False, -0.5, -0.45, (-0.5, 1.5))]
        for a, white, rs, re, o in rows:
            ax, ay = lerp(o[0] * w, cx, f), lerp(o[1] * h, cy, f)
            ca, sa = np.cos(a * PI), np.sin(a * PI)
            lx, ly = x - (ax - w / 2), y - (ay - h / 2)
            a = two_stops(lx, ly, w, h, (0.5 + rs * ca, 0.5 + rs * sa), (0.5 + re * ca, 0.5 + re * sa), white)
            alpha = union(alpha, a)
            seams |= seam(lx, ly, w, h, a)
        return np.where(seams, np.nan, alpha)
    if kind == BOX:
        for i in range(4):
            a, lx, ly = edge(i, x, y)
            alpha = union(alpha, a)
            seams |= seam(lx, ly, w, h, a)
        return np.where(seams, np.nan, alpha)
    # Plus: left by bottom, bottom by right, right by top, top by left; each
    # mask in its layer's coordinates.
    for a, b in ((0, 3), (3, 1), (1, 2), (2, 0)):
        outer, lx, ly = edge(a, x, y)
        inner, mx, my = edge(b, lx, ly)
        alpha = union(alpha, outer * inner)
        seams |= seam(lx, ly, w, h, outer * inner) | seam(mx, my, w, h, outer * inner)
    return np.where(seams, np.nan, alpha)


def sector_frames(cx, cy, r, first, last):
    """The ten key frames of a sector: the centre and 20 arc points."""
    frames = []
    for i in range(10):
        e = F32(first + (i - 0) * (last - first) / 9)
        j = np.arange(20, dtype=F32)
        a = F32(-PI / 2) + (j - F32(0)) * (e - F32(-PI / 2)) / F32(19)
        frames.append(np.concatenate([[[cx, cy]], np.stack([cx + r * np.cos(a).astype(float),
                                                            cy + r * np.sin(a).astype(float)], 1)]))
    return frames


def segment_distance(a, b, x, y):
    dx, dy = b[0] - a[0], b[1] - a[1]
    len2 = dx * dx + dy * dy
    u = np.clip(((x - a[0]) * dx + (y - a[1]) * dy) / len2, 0, 1) if len2 > 0 else 0
    return np.hypot(x - (a[0] + u * dx), y - (a[1] + u * dy))


def sector(frames, t, x, y):
    at = min(t, 1.0) * 9
    k = min(8, int(at))
    poly = lerp(frames[k], frames[k + 1], at - k)
    winding = np.zeros(x.shape, int)
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        cross = (b[0] - a[0]) * (y - a[1]) - (x - a[0]) * (b[1] - a[1])
        up = (a[1] <= y) & (b[1] > y) & (cross > 0)
        down = (a[1] > y) & (b[1] <= y) & (cross < 0)
        winding += up.astype(int) - down.astype(int)
    near = (segment_distance(poly[0], poly[1], x, y) < 1.5) | (segment_distance(poly[0], poly[-1], x, y) < 1.5)
    return np.where(near, np.nan, (winding != 0).astype(float))


def fan(w, h, r, cx, cy, angle, theta0, step, x, y):
    """A fan picture of w x h drawn from its bottom left, stretched over a
    square of side 2r about the centre turned by angle."""
    dx, dy = x - cx, y - cy
    ca, sa = np.cos(-angle), np.sin(-angle)
    lx, ly = dx * ca - dy * sa + r, dx * sa + dy * ca + r
    bx, by = lx * w / (2 * r), h - ly * h / (2 * r)
    phi = np.arctan2(by - h / 2, bx - w / 2)
    out = np.zeros_like(x)
    done = (lx < 0) | (ly < 0) | (lx > 2 * r) | (ly > 2 * r)
    for k in range(10):
        a0, a1 = sorted((theta0 + k * step, theta0 + (k + 1) * step))
        hit = np.zeros(x.shape, bool)
        for turn in (-2 * PI, 0, 2 * PI):
            hit |= (phi + turn >= a0) & (phi + turn <= a1)
        hit &= ~done
        out = np.where(hit, (k + 1) / 10, out)
        done |= hit
    return out


def wheel(options, w, h, t, x, y, cache):
    exit_ = options & EXIT
    r = max(w, h)
    first, last = (3 * PI / 2, -PI / 2) if exit_ else (-PI / 2, 3 * PI / 2)
    key = ("wheel", options, w, h)
    if key not in cache:
        cache[key] = sector_frames(w / 2, h / 2, r, first, last)
    s = sector(cache[key], t, x, y)
    return union(s, fan(np.floor(w), np.floor(h), r, w / 2, h / 2, lerp(first, last, t), -1.8 * FAN_BASE,
                        2 * FAN_BASE / 10, x, y))


def wedge(options, w, h, t, x, y, cache):
    exit_ = options & EXIT
    r = max(w, h)
    rf, rl = (PI / 2, -PI / 2) if exit_ else (-PI / 2, PI / 2)
    lf, ll = (-3 * PI / 2, -PI / 2) if exit_ else (-PI / 2, -3 * PI / 2)
    key = ("wedge", options, w, h)
    if key not in cache:
        cache[key] = (sector_frames(w / 2 - 0.3, h / 2, r, rf, rl), sector_frames(w / 2 + 0.3, h / 2, r, lf, ll))
    right, left = cache[key]
    alpha = union(sector(right, t, x, y), sector(left, t, x, y))
    fw, fh = np.floor(w), np.floor(h)
    alpha = union(alpha, fan(fw, fh, r, w / 2, h / 2, lerp(rf, rl, t), -2 * FAN_BASE, 2 * FAN_BASE / 10, x, y))
    return union(alpha, fan(fw, fh, r, w / 2, h / 2, lerp(lf, ll, t), 2 * FAN_BASE, -2 * FAN_BASE / 10, x, y))


# ---- the builds ----

# Name, preset id, subtype, filter, our options (beside entrance or exit),
# the reference.
FAMILY = [
    ("blinds horizontal", 3, 10, "blinds(horizontal)", HORIZONTAL, "blinds"),
    ("blinds vertical", 3, 5, "blinds(vertical)", 0x20, "blinds"),
    ("blinds neither", 3, 0, "blinds", 0, "blinds"),
    ("checkerboard across", 5, 10, "checkerboard(across)", 0, "checkerboard"),
    # The effect keeps only its own choices (1, 2), which no file gives; both
    # directions sweep across.
    ("checkerboard down", 5, 5, "checkerboard(down)", 0, "checkerboard"),
    ("circle in", 6, 16, "circle(in)", IN, "shape"),
    ("circle out", 6, 32, "circle(out)", OUT, "shape"),
    ("box in", 4, 16, "box(in)", BOX | IN, "shape"),
    ("box out", 4, 32, "box(out)", BOX | OUT, "shape"),
    ("diamond in", 8, 16, "diamond(in)", DIAMOND | IN, "shape"),
    ("diamond out", 8, 32, "diamond(out)", DIAMOND | OUT, "shape"),
    ("plus in", 13, 16, "plus(in)", PLUS | IN, "shape"),
    ("plus out", 13, 32, "plus(out)", PLUS | OUT, "shape"),
    ("wheel", 21, 1, "wheel(1)", 0, "wheel"),
    ("wedge", 20, None, "wedge", 0, "wedge"),
]
# On the picture and the text box: one build of each family.
OTHER_KINDS = ["blinds horizontal", "checkerboard across", "circle in", "box out", "diamond in", "plus out", "wheel",
               "wedge"]


def reference(name, options, w, h, t, x, y, cache):
    family = next(f for f in FAMILY if f[0] == name)[5]
    if family == "blinds":
        return blinds(options, w, h, t, x, y)
    if family == "checkerboard":
        key = ("grid", w, h)
        if key not in cache:
            cache[key] = Grid(w, h)
        return checkerboard(cache[key], options, t, x, y)
    if family == "shape":
        return shape(options, w, h, t, x, y)
    if family == "wheel":
        return wheel(options, w, h, t, x, y, cache)
    return wedge(options, w, h, t, x, y, cache)


def edge_rule(ref, reach, step):
    """The edge-pixel rule: pixels whose reference differs by more than step
    from that of a pixel up to reach away along a row or column, or is not
    a number, are left out; the others may be off by what the reference
    changes to the next pixel (slack), a soft edge placed a pixel off."""
    h, w = ref.shape[0] - 2 * reach, ref.shape[1] - 2 * reach
    centre = ref[reach:reach + h, reach:reach + w]
    near = np.isnan(centre)
    slack = np.zeros(centre.shape)
    for d in range(1, reach + 1):
        for dy, dx in ((-d, 0), (d, 0), (0, -d), (0, d)):
            other = ref[reach + dy:reach + dy + h, reach + dx:reach + dx + w]
            change = np.abs(other - centre)
            near |= ~(change <= step)
            if d == 1:
                slack = np.fmax(slack, change)
    return centre, near, np.nan_to_num(slack)


def load(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(np.float32)


def channels_max(a):
    """The largest of the three channels (faster than a reduction over
    the last axis)."""
    return np.maximum(np.maximum(a[..., 0], a[..., 1]), a[..., 2])


class Tally:
    def __init__(self):
        self.rates = {}
        self.failures = []

    def add(self, key, compared, wrong):
        c, bad = self.rates.get(key, (0, 0))
        self.rates[key] = (c + compared, bad + wrong)

    def fail(self, message):
        self.failures.append(message)
        print("FAIL " + message)


def run_deck(kelmo, work, tag, slide_size, slides):
    path = deck.write(kelmo, os.path.join(work, tag + ".pptx"), slide_size, [s[:4] for s in slides])
    # The options the player reads for each build, as the reference takes them.
    dump = subprocess.run([kelmo, "dump", path, "effects"], capture_output=True, text=True, check=True).stdout
    read = {}
    slide = 0
    for line in dump.splitlines():
        if line.startswith("slide "):
            slide = int(line.split()[1])
        elif " shape " in line and line.startswith("  "):
            words = line.split()
            read[slide] = (words[3], int(words[4], 16))
    relevant = ENTRANCE | EXIT | HORIZONTAL | 0x20 | IN | OUT | SHAPE
    classes = {"blinds": "BlindsAnimation", "checkerboard": "CheckerboardAnimation", "shape": "ShapeAnimation",
               "wheel": "WheelAnimation", "wedge": "WedgeAnimation"}
    for number, (kind, w, h, build, name, options) in enumerate(slides, 1):
        if build is None:
            continue
        family = next(f for f in FAMILY if f[0] == name)[5]
        got = read.get(number)
        if not got or got[0] != classes[family] or got[1] & relevant != options:
            raise SystemExit("%s slide %d (%s): kelmo reads %s, the reference takes %s 0x%08X"
                             % (tag, number, name, got, classes[family], options))
    out = os.path.join(work, tag + "-%s-%d.png")
    args = [kelmo, "play", path, "--each-slide", "--size", "%dx%d" % slide_size, "--taps", "1", "--frames",
            "0:1:0.25", "-o", out, "--json"]
    done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))
    # One line a slide (its tap 0): the animated frame's rectangle, the
    # object widened by its frame margin, is the view the build masks.
    taps = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    if len(taps) != len(slides):
        raise SystemExit("%s: %d lines of --json for %d slides" % (tag, len(taps), len(slides)))
    rectangles = [t["frames"].get("0") for t in taps]
    return (lambda slide, frame: load(out.replace("%s", str(slide)).replace("%d", str(frame)))), rectangles


def check_slides(tally, frames, rectangles, slides, rests, cache):
    m = deck.MARGIN
    for number, (kind, w, h, build, name, options) in enumerate(slides, 1):
        if build is None:
            continue
        exit_ = options & EXIT
        rest = rests[(kind, w, h)]
        rest_level = channels_max(rest)
        what = "%s %s %s %dx%d" % (kind, name, "exit" if exit_ else "entrance", w, h)
        if not rectangles[number - 1]:
            tally.fail("%s: no frame rectangle" % what)
            continue
        # The masked view's rectangle in the window; the reference in its
        # coordinates, over the object's pixels and the edge rule's reach.
        fx, fy, fw, fh = rectangles[number - 1]
        wide = name in ("wheel", "wedge")
        reach = int(2 * max(fw, fh) / min(fw, fh)) + 3 if wide else 3
        step = 0.05 if wide else 0.12
        ys, xs = np.mgrid[m - reach:m + h + reach, m - reach:m + w + reach].astype(np.float64) + 0.5
        xs -= fx
        ys -= fy
        for index, t in enumerate(TIMES):
            shot = frames(number, index)[m:m + h, m:m + w]
            if t >= 1:
                # The end: an entrance shows the object whole, an exit has
                # hidden it.
                expected = np.zeros_like(rest) if exit_ else rest
                bad = int((channels_max(np.abs(shot - expected)) > 12).sum())
                tally.add(("end", kind), shot.shape[0] * shot.shape[1], bad)
                if bad:
                    tally.fail("%s at the end: %d pixels differ from %s" % (what, bad,
                                                                             "hidden" if exit_ else "at rest"))
                continue
            ref = reference(name, options, fw, fh, t, xs, ys, cache)
            alpha, near, slack = edge_rule(ref, reach, step)
            keep = ~near
            # The first and last row and column straddle the object's edge.
            keep[0, :] = keep[-1, :] = keep[:, 0] = keep[:, -1] = False
            diff = channels_max(np.abs(shot - rest * np.nan_to_num(alpha).astype(np.float32)[..., None]))
            allowed = 12 + rest_level * slack
            wrong = keep & (diff > allowed)
            bad = int(wrong.sum())
            compared = int(keep.sum())
            tally.add((name, "exit" if exit_ else "entrance"), compared, bad)
            if compared < 1000 or bad > 0:
                where = np.argwhere(wrong)
                first = ""
                if len(where):
                    py, px = where[0]
                    first = "; first (%d, %d) shows %d of %d, alpha %.3f" % (px, py, shot[py, px, 0], rest[py, px, 0],
                                                                           alpha[py, px])
                tally.fail("%s t=%.2f: %d of %d pixels differ%s" % (what, t, bad, compared, first))
            if t == 0 and not exit_:
                # Hidden, but for the fans' soft edges (the wheel's and the
                # wedge's fans lead their sectors from the start) and the
                # blinds' first sliver (a band mask overlapping its band by
                # 0.025 of a band at the tail of its gradient, below 0.1).
                hidden = channels_max(shot) <= 16 + 0.1 * rest_level * (name.startswith("blinds"))
                if wide:
                    hidden |= ~(np.nan_to_num(alpha, nan=1) == 0) | near
                shows = int((~hidden).sum())
                tally.add(("hidden at t = 0", kind), hidden.size, shows)
                if shows:
                    tally.fail("%s: %d pixels show at t = 0 (level %d)" % (what, shows, shot.max()))


def builds(kelmo, work, tally):
    cache = {}
    decks = []
    for size in SIZES:
        slides = [("rectangle", size[0], size[1], None, None, 0)]
        for name, preset, subtype, filter_, bits, _ in FAMILY:
            for role in (ENTRANCE, EXIT):
                slides.append(("rectangle", size[0], size[1], (preset, subtype, filter_, role == ENTRANCE), name,
                               bits | role))
        if size == SIZES[0]:
            for kind in ("picture", "text"):
                slides.append((kind, size[0], size[1], None, None, 0))
                for name, preset, subtype, filter_, bits, _ in FAMILY:
                    if name in OTHER_KINDS:
                        for role in (ENTRANCE, EXIT):
                            slides.append((kind, size[0], size[1], (preset, subtype, filter_, role == ENTRANCE), name,
                                           bits | role))
        decks.append(("deck%dx%d" % size, (size[0] + 2 * deck.MARGIN, size[1] + 2 * deck.MARGIN), slides))
    for tag, slide_size, slides in decks:
        frames, rectangles = run_deck(kelmo, work, tag, slide_size, slides)
        rests = {}
        m = deck.MARGIN
        for number, (kind, w, h, build, _, _) in enumerate(slides, 1):
            if build is None:
                rests[(kind, w, h)] = frames(number, 0)[m:m + h, m:m + w]
                if kind == "rectangle" and np.abs(rests[(kind, w, h)] - 255).max() > 0:
                    tally.fail("%s: the rectangle at rest is not white" % tag)
        check_slides(tally, frames, rectangles, slides, rests, cache)
        for f in os.listdir(work):
            if f.startswith(tag + "-"):
                os.remove(os.path.join(work, f))


# ---- the circle gradient masks ----

def gradient_reference(w, h, shape_type, is_in, t, gap, x, y):
    """The grey (0 to 1) at (x, y), y up; NaN within 1.5 of a piece's clip
    edge."""
    hw, hh = float(F32(w / 2)), float(F32(h / 2))
    cx, cy = hw, hh
    if shape_type == 1:
        big_r = np.hypot(hw, hh)
        s = 1 - t if is_in else t
        r1 = (big_r + gap) * s
        r0 = max(r1 - gap, 0)
        if r0 == r1:
            r1 += 0.001
        u = np.clip((np.hypot(x - cx, y - cy) - r0) / (r1 - r0), 0, 1)
        return u if is_in else 1 - u
    if shape_type not in (0, 2, 3):
        return np.zeros_like(x)
    left, bottom, right, top = 0.0, 0.0, float(w), float(h)
    if shape_type == 2:
        pieces = [([(left, bottom), (left, cy), (cx, cy), (cx, bottom)], (left, bottom)),
                  ([(left, cy), (left, top), (cx, top), (cx, cy)], (left, top)),
                  ([(cx, bottom), (cx, cy), (right, cy), (right, bottom)], (right, bottom)),
                  ([(cx, cy), (cx, top), (right, top), (right, cy)], (right, top))]
    else:
        pieces = [([(left, bottom), (left, top), (cx, cy)], (left, cy)),
                  ([(left, top), (right, top), (cx, cy)], (cx, top)),
                  ([(right, top), (right, bottom), (cx, cy)], (right, cy)),
                  ([(right, bottom), (left, bottom), (cx, cy)], (cx, bottom))]
    out = np.zeros_like(x)
    for clip, outer in pieces:
        start, end = (outer, (cx, cy)) if is_in else ((cx, cy), outer)
        v = np.subtract(end, start)
        s2 = np.subtract(start, v * (gap / np.hypot(*v)))
        v2 = np.subtract(end, s2)
        p0 = s2 + v2 * t
        k = gap / np.hypot(*v2)
        if shape_type != 2 and k == 0:
            k = 0.001
        p1 = s2 + v2 * (t + k)
        d = p1 - p0
        u = ((x - p0[0]) * d[0] + (y - p0[1]) * d[1]) / (d[0] ** 2 + d[1] ** 2)
        grey = 1 - np.clip(u, 0, 1)
        if shape_type == 3:
            # The band's ends are hard edges.
            length = np.hypot(*d)
            grey = np.where((u < 0) | (u > 1), 0.0, grey)
            grey = np.where((np.abs(u) * length < 1.5) | (np.abs(u - 1) * length < 1.5), np.nan, grey)
        positive = np.zeros(x.shape, bool)
        negative = np.zeros(x.shape, bool)
        nearest = np.full(x.shape, 1e9)
        for i in range(len(clip)):
            a, b = clip[i], clip[(i + 1) % len(clip)]
            ex, ey = b[0] - a[0], b[1] - a[1]
            cross = (ex * (y - a[1]) - ey * (x - a[0])) / np.hypot(ex, ey)
            positive |= cross > 0
            negative |= cross < 0
            nearest = np.minimum(nearest, np.abs(cross))
        inside = ~(positive & negative)
        out = np.where(inside, np.where(nearest < 1.5, np.nan, grey), out)
    return out


def gradient_masks(demo, work, tally):
    folder = os.path.join(work, "masks")
    os.makedirs(folder, exist_ok=True)
    subprocess.run([demo, "--masks", folder], check=True, timeout=120)
    for w, h, gap in ((200, 100, 20), (90, 160, 12)):
        ys, xs = np.mgrid[0:h, 0:w].astype(np.float64)
        x, y = xs + 0.5, h - ys - 0.5
        for shape_type in (0, 1, 2, 3, 5):
            for is_in in (False, True):
                for t in TIMES:
                    name = "mask-%d-%d-%g-%d-%s-%.2f.pgm" % (w, h, gap, shape_type, "in" if is_in else "out", t)
                    shown = np.asarray(Image.open(os.path.join(folder, name))).astype(np.float64)
                    expected = gradient_reference(w, h, shape_type, is_in, float(F32(t)), gap, x, y) * 255
                    keep = ~np.isnan(expected)
                    bad = int((np.abs(shown - np.nan_to_num(expected))[keep] > 1.5).sum())
                    tally.add(("gradient", shape_type, "in" if is_in else "out"), int(keep.sum()), bad)
                    if bad or keep.sum() < w * h / 2:
                        tally.fail("%s: %d of %d pixels differ by more than a grey level" % (name, bad, keep.sum()))


def main():
    kelmo, demo, work = sys.argv[1:4]
    started = time.process_time()
    tally = Tally()
    builds(kelmo, work, tally)
    gradient_masks(demo, work, tally)
    for key, (compared, wrong) in sorted(tally.rates.items(), key=str):
        print("%-40s %.5f of %d pixels" % (" ".join(str(k) for k in key), 1 - wrong / max(compared, 1), compared))
    print("numpy side %.1f s CPU; %d failures" % (time.process_time() - started, len(tally.failures)))
    return 1 if tally.failures else 0


if __name__ == "__main__":
    sys.exit(main())
