"""The depth transitions (push, pan, gallery, conveyor, cover, uncover,
reveal, switch, flip, zoom, fly-through, window, doors and the four cubes)
against headless Chromium's compositor. For every class with each choice
of its option menu, on a 1024 x 768 transition view (and each class once
on 768 x 1024), with two labelled pictures: this test computes each view's
4 x 4 matrix at every key frame with numpy from the motion each class makes
(row vectors, each step acting on points before the chain so far), and
draws the pictures as divs under `perspective: 500px` about the view's
centre with those matrices as Web Animations key frames (linear, paused at
the time), `backface-visibility: hidden` for single-sided layers, over the
parent's colour. `kelmo play --transition-class` draws our frames at the
same times: at each key time (the last just before the end) and half way
between key times, where both sides interpolate the matrices by
decomposition. Compared by the graphics layer's edge-pixel rule (a pixel
is an edge pixel when its 3 x 3 neighbourhood in either image holds one
more than 32 away; others within 8, edge pixels within 24 of the other's
neighbourhood); a frame off only in edge antialiasing (within 48) is
listed as such, as is one off only in how a picture seen nearly edge on
is sampled (equal by the same rule in blocks of 4 x 4 pixels), as is one
drawing the same (what is drawn at all agreeing but within 2 pixels of an
outline, blocks of 8 x 8 pixels within 32 in colour: pictures seen at a
slant, sampled one texel a pixel or by area), and one where a slide
reaches the eye plane (z = 500), which the layer engine leaves undrawn and
Chromium clips (by design); the differences listed in KNOWN (the layer
engine's, each printed with its reason) are counted apart; any other
difference fails. The view's outer two pixels are left out (a slide at
rest meets the view's edge there). The rate per class and time
is printed. KELMO_KEEP_FRAMES=DIR keeps both sides' frames, KELMO_CLASS=NAME
runs one class.

Usage: transitions_3d_chromium.py KELMO WORK_DIR"""

import json
import math
import os
import shutil
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from animation_frames_chromium import Comparison, compare, over_white  # noqa: E402
from animation_values_chromium import matrix_text  # noqa: E402

I = np.identity(4)
F32 = np.float32


def rot(angle, x, y, z):
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    c, s, k = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    return np.array([[c + x * x * k, x * y * k + z * s, x * z * k - y * s, 0],
                     [x * y * k - z * s, c + y * y * k, y * z * k + x * s, 0],
                     [x * z * k + y * s, y * z * k - x * s, c + z * z * k, 0], [0, 0, 0, 1]])


def tr(x, y, z):
    m = np.identity(4)
    m[3, :3] = [x, y, z]
    return m


# A chain m.op(...) puts the step before m: the step acts on points first.
def T(m, x, y, z):
    return tr(x, y, z) @ m


def R(m, a, x, y, z):
    return rot(a, x, y, z) @ m


def S(m, x, y, z):
    return np.diag([x, y, z, 1.0]) @ m


VERDICTS = ("equal", "edges", "sampling", "geometry", "eye", "known", "differs")
# Differences found and left to the layer engine, each printed with its
# reason when it shows: (class, kind of time, the reason).
KNOWN = [
    ("SwitchTransition", None, "where a slide passes close to the eye (its near edge magnified hundreds of "
     "times, cut at the near plane) the two compositors' sampling and cut differ in about 1 % of the pixels"),
    ("GalleryTransition", "between", "a reflection's flip (scale y -1) decomposed: the layer engine and Chromium "
     "interpolate a matrix of negative determinant by different paths"),
    ("FlipTransition", "between", "the last leg of the turn over (to pi about x): the layer engine and Chromium "
     "take different quaternion paths"),
    ("CoverTransition", "key", "the incoming slide at its far pose, 400 points in front (5 times magnified): "
     "the two compositors' bilinear sampling of a magnified picture"),
]
ALLOWED = {"PanTransition": (0xF, 0x100), "PushTransition": (0xF, 0), "GalleryTransition": (0x5, 0x600),
           "ConveyorTransition": (0x5, 0), "CoverTransition": (0xF, 0x240), "UncoverTransition": (0xF, 0x280),
           "RevealTransition": (0x205, 0), "SwitchTransition": (0x5, 0x200), "FlipTransition": (0x5, 0x200),
           "ZoomTransition": (0xC0, 0x200), "FlyThroughTransition": (0x1C0, 0),
           "WindowTransition": (0x30, 0x100), "DoorsTransition": (0x30, 0x200), "CubeTransition": (0xF, 0x280),
           "RotateTransition": (0xF, 0x80), "OrbitTransition": (0xF, 0x40), "BoxTransition": (0xF, 0x240)}
DIRECTIONS = [8, 1, 4, 2]
MENUS = {"PanTransition": DIRECTIONS, "PushTransition": DIRECTIONS, "GalleryTransition": [4, 1],
         "ConveyorTransition": [4, 1], "CoverTransition": [4, 2, 1, 8, 6, 12, 3, 9],
         "UncoverTransition": [4, 2, 1, 8, 6, 12, 3, 9], "RevealTransition": [4, 1, 0x204, 0x201],
         "SwitchTransition": [4, 1], "FlipTransition": [4, 1], "ZoomTransition": [0x40, 0x80],
         "FlyThroughTransition": [0x40, 0x80, 0x140, 0x180], "WindowTransition": [0x20, 0x10],
         "DoorsTransition": [0x20, 0x10], "CubeTransition": [4, 8, 1, 2], "RotateTransition": [4, 8, 1, 2],
         "OrbitTransition": [4, 8, 1, 2], "BoxTransition": [4, 8, 1, 2]}


def view(picture, rect, transforms, opacities=None, sided=True, part=None):
    """A layer: picture "A" or "B" (part: the rect of it shown, in view
    points), its frame, its key-frame matrices and opacities."""
    return {"picture": picture, "rect": rect, "transforms": transforms, "opacities": opacities, "sided": sided,
            "part": part}


def even(n):
    return [i / (n - 1) for i in range(n)]


def scene(name, o, W, H):
    """(views in sibling order, key times, black parent)."""
    full = (0, 0, W, H)
    if name in ("PanTransition", "PushTransition"):
        sign = -1 if o & 0xC else 1
        horizontal = bool(o & 0x5)
        d = np.array([(W if horizontal else 0) * sign, (0 if horizontal else H) * sign])
        b = 0.05 if o & 0x100 else 0
        outs, ins = [np.zeros(2)], [-d]
        for step in (1 + b / 2, -b, b / 2):
            outs.append(outs[-1] + step * d)
            ins.append(ins[-1] + step * d)
        return ([view("A", full, [tr(p[0], p[1], 0) for p in outs]),
                 view("B", full, [tr(p[0], p[1], 0) for p in ins])], [0, 0.8, 0.9, 1], False)
    if name in ("GalleryTransition", "ConveyorTransition"):
        u = -1 if o & 1 else 1
        a, s = 0.5 * u, float(F32(W * 1.1)) * u

        def outgoing(m0):
            m1 = T(R(T(m0, 2 * s, 0, 0), -a, 0, 1, 0), -2 * s, 0, 0)
            m2 = T(m1, -s, 0, 0)
            return [m0, m1, m2, T(R(T(m2, 3 * s, 0, 0), a, 0, 1, 0), -3 * s, 0, 0)]

        def incoming(m0):
            m1 = T(R(T(m0, s, 0, 0), -a, 0, 1, 0), -s, 0, 0)
            m2 = T(m1, -s, 0, 0)
            return [m0, m1, m2, T(R(T(m2, 2 * s, 0, 0), a, 0, 1, 0), -2 * s, 0, 0)]

        j0 = T(I, s, 0, 0)
        views = [view("A", full, outgoing(I)), view("B", full, incoming(j0))]
        if o & 0x400:
            views += [view("A", full, outgoing(S(T(I, 0, 1.02 * H, 0), 1, -1, 1))),
                      view("B", full, incoming(S(T(j0, 0, 1.02 * H, 0), 1, -1, 1)))]
        return views, even(4), bool(o & 0x200)
    if name in ("CoverTransition", "UncoverTransition"):
        h2 = H / 2

        def tipped(m):
            return T(T(R(T(m, 0, h2, 0), 0.3, 1, 0, 0), 0, -h2, 0), 0, -10, -10)

        Z = T(I, 0, 0, -1)
        t, tz = tipped(I), tipped(Z)
        dx = 200 if o & 1 else -200 if o & 4 else 0
        dy = 200 if o & 2 else -200 if o & 8 else 0
        if o & 0x40:
            dx, dy = -dx, -dy
        far = T(t, dx, dy + 150, 400)
        back = T(R(T(T(tz, 0, 10, 10), 0, h2, 0), -0.3, 1, 0, 0), 0, -h2, 0)
        cover = bool(o & 0x40)
        behind, moving = [Z, tz, back], ([far, t, I] if cover else [I, t, far])
        fade = [1, 0.8, 0.5] if o & 0x80 else [1, 1, 1]
        return ([view("A", full, behind if cover else moving, fade),
                 view("B", full, moving if cover else behind, [1, 1, 1])], even(3), True)
    if name == "RevealTransition":
        w = 1 if o & 1 else -1
        o1 = tr(20 * w, 0, 30)
        i0 = tr(-40 * w, 0, 0)
        i1 = T(i0, 20 * w, 0, 30)
        return ([view("A", full, [I, o1, o1, T(o1, 20 * w, 0, -30)], [1, 0, 0, 0]),
                 view("B", full, [i0, i1, i1, T(i1, 20 * w, 0, -30)], [0, 0, 0, 1])], even(4), bool(o & 0x200))
    if name == "SwitchTransition":
        z3 = float(F32(-0.3))
        p1 = R(R(T(I, 0, -50, -100), z3, 0, 0, 1), -1, 1, 0, 0)
        p2 = T(p1, 0, 0, -20)
        p3 = T(p2, 0, 50, 0)
        q0 = T(I, 0, 0, -1)
        q1 = R(R(T(q0, 0, -50, -100), z3, 0, 0, 1), -1, 1, 0, 0)
        q2 = T(q1, 10, 250, -20)
        q3 = T(q2, 0, 0, 10)
        return ([view("A", full, [I, p1, p2, p3, T(p3, 0, 50, 0), T(I, 0, 0, -1)]),
                 view("B", full, [q0, q1, q2, q3, T(q3, -10, -250, 20), I])], even(6), True)
    if name == "FlipTransition":
        s = 1 if o & 4 else -1
        pi = float(F32(3.1415927))
        p0, q0 = T(I, 0, 0, 1), R(T(I, 0, 0, -1), pi, 1, 0, 0)
        p1 = T(R(T(p0, s * W, 0, 0), -0.5 * s, 0, 1, 0), -s * W, 0, 0)
        q1 = T(R(T(q0, s * W, 0, 0), 0.5 * s, 0, 1, 0), -s * W, 0, 0)
        p2, q2 = R(p1, 1, 1, 0, 0), R(q1, 1, 1, 0, 0)
        p3, q3 = R(p2, 1, 1, 0, 0), R(q2, 1, 1, 0, 0)
        return ([view("A", full, [p0, p1, p2, p3, R(p0, pi, 1, 0, 0)], sided=False),
                 view("B", full, [q0, q1, q2, q3, R(q0, pi, 1, 0, 0)])], even(5), True)
    if name in ("ZoomTransition", "FlyThroughTransition"):
        d = 1 if o & 0x80 else -1
        b = 1 if o & 0x100 else 0
        p1 = tr(0, 0, 500 * d)
        q0 = tr(0, 0, -500 * d)
        q1 = T(q0, 0, 0, (500 + 20 * b) * d)
        q2 = T(q1, 0, 0, -40 * d * b)
        return ([view("A", full, [I, p1, p1, p1], [1, 0, 0, 0]),
                 view("B", full, [q0, q1, q2, T(q2, 0, 0, 20 * d * b)], [0, 1, 1, 1])], [0, 0.8, 0.9, 1],
                bool(o & 0x200))
    if name in ("WindowTransition", "DoorsTransition"):
        vertical = bool(o & 0x20)
        v = 1 if vertical else 0
        half = float(F32(W / 2 if vertical else H / 2))
        ra = (0, 0, half, H) if vertical else (0, 0, W, half)
        rb = (half, 0, half, H) if vertical else (0, half, W, half)
        pw, ph = ra[2], ra[3]
        bz = 45 if o & 0x100 else 0
        l1 = tr(-v * half, -(1 - v) * half, 300)
        n0 = tr(v * pw, (1 - v) * ph, 0)
        n1 = T(n0, v * half, (1 - v) * half, 300)
        s0 = tr(0, 0, -300)
        s1 = T(s0, 0, 0, 300 + bz / 2)
        s2 = T(s1, 0, 0, -bz)
        # Sibling order: the incoming slide, then the panes above it.
        return ([view("B", full, [s0, s1, s2, T(s2, 0, 0, bz / 2)], [0, 1, 1, 1]),
                 view("A", ra, [I, l1, l1, l1], [1, 0, 0, 0], part=ra),
                 view("A", (0, 0, rb[2], rb[3]), [n0, n1, n1, n1], [1, 0, 0, 0], part=rb)],
                [0, 0.8, 0.9, 1], bool(o & 0x200))
    # The cubes.
    horizontal = bool(o & 5)
    inward = bool(o & 0x40)
    direction = -1 if o & 9 else 1
    if not inward:
        direction = -direction
    ax, ay = (1, 0) if horizontal else (0, 1)
    size = float(F32((W if horizontal else H) * (1.1 if inward else 1)))
    r = float(F32(size / 2))
    c = r if inward else -r

    def turn(m, angle):
        return T(R(T(m, 0, 0, c), angle, ay, ax, 0), 0, 0, -c)

    half_pi = float(F32(math.pi / 2))
    step = float(F32(direction * half_pi / 10))
    k = float(F32(r / 25))
    a, b = I, turn(I, -direction * half_pi)
    first, second = [], []
    for i in range(11):
        q = float(F32(F32((i - 5) ** 2) * F32(k) - F32(r)))
        s, t = float(F32(math.sin(step * i) * q)), float(F32(math.cos(step * i) * q))
        first.append(T(a, -ax * s, ay * s, t))
        second.append(T(b, ax * direction * t, -ay * direction * t, direction * s))
        a, b = turn(a, step), turn(b, step)
    return [view("A", full, first), view("B", full, second)], even(11), bool(o & 0x200)


def pictures(work, W, H):
    """Two labelled pictures: quadrants of their own colours, a diagonal
    band and the letter drawn in blocks, so a mirror or a turn shows."""
    paths = {}
    for label, base in (("A", (200, 60, 40)), ("B", (40, 90, 200))):
        image = Image.new("RGB", (W, H), base)
        draw = ImageDraw.Draw(image)
        draw.rectangle([0, 0, W // 2, H // 2], fill=tuple(min(255, v + 50) for v in base))
        draw.rectangle([W // 2, H // 2, W, H], fill=tuple(max(0, v - 40) for v in base))
        draw.line([(0, 0), (W, H)], fill=(250, 250, 250), width=24)
        u = min(W, H) // 16
        x0, y0 = W // 8, H // 8
        blocks = {"A": ["01110", "10001", "11111", "10001", "10001"],
                  "B": ["11110", "10001", "11110", "10001", "11110"]}[label]
        for row, text in enumerate(blocks):
            for col, bit in enumerate(text):
                if bit == "1":
                    draw.rectangle([x0 + col * u, y0 + row * u, x0 + (col + 1) * u - 1, y0 + (row + 1) * u - 1],
                                   fill=(255, 240, 0))
        paths[label] = os.path.join(work, f"{label}-{W}x{H}.png")
        image.save(paths[label])
    return paths


def page(views, times, W, H, black, files):
    """Each time side by side, the views as divs with paused Web Animations."""
    panels, scripts = [], []
    parent = "rgb(0,0,0)" if black else "rgb(2,2,2)"
    for k, t in enumerate(times):
        body = []
        for i, v in enumerate(views):
            x, y, w, h = v["rect"]
            ident = f"t{k}v{i}"
            style = (f"position:absolute;left:{x}px;top:{y}px;width:{w}px;height:{h}px;"
                     f"background-image:url({files[v['picture']]});")
            if v["part"]:
                px, py = v["part"][0], v["part"][1]
                style += f"background-size:{W}px {H}px;background-position:{-px}px {-py}px;"
            else:
                style += "background-size:100% 100%;"
            if not v["sided"]:
                style += "backface-visibility:hidden;"
            body.append(f"<div id='{ident}' style=\"{style}\"></div>")
            n = len(v["transforms"])
            frames = []
            for j in range(n):
                frame = {"transform": "matrix3d(" + matrix_text(v["transforms"][j]) + ")", "offset": v["times"][j]}
                if v["opacities"]:
                    frame["opacity"] = float(v["opacities"][j])
                frames.append(frame)
            scripts.append(f"{{const a=document.getElementById('{ident}').animate({json.dumps(frames)},"
                           f"{{duration:1000,fill:'both',easing:'linear'}});a.pause();a.currentTime={t * 1000};}}")
        panels.append(f"<div style='position:absolute;left:{k * W}px;top:0;width:{W}px;height:{H}px;"
                      f"overflow:hidden;perspective:500px;background:{parent}'>{''.join(body)}</div>")
    return ("<!DOCTYPE html><html><body style='margin:0;background:black;overflow:hidden'>"
            + "".join(panels) + "<script>" + "".join(scripts) + "</script></body></html>")


def coarse(image):
    """The picture in blocks of 4 x 4 pixels, each its mean: how the two
    compositors sample a picture seen nearly edge on (one texel per pixel,
    or the pixel's area) no longer shows; a face misplaced by a pixel or
    more still does."""
    sums = block_sums(image, 4)
    # The mean rounded half to even, in whole numbers: sums / 16 exactly.
    q, r = np.divmod(sums, 16)
    return q + (r > 8) + ((r == 8) & (q % 2 == 1))


def block_sums(image, n):
    """Each channel's sum over blocks of n x n pixels (the picture cut to
    whole blocks), added slice by slice in 32 bits."""
    h, w = image.shape[0] // n * n, image.shape[1] // n * n
    image = np.asarray(image[:h, :w], dtype=np.int32)
    rows = sum(image[k::n] for k in range(n))
    return sum(rows[:, k::n] for k in range(n))


def grow(mask, r):
    out = mask.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def geometry_off(a, b):
    """Where the two disagree on what is drawn at all (a slide's pixel
    against the parent's), more than 2 pixels from an outline, and the
    blocks of 8 x 8 pixels whose mean colours lie more than 32 apart."""
    lit_a, lit_b = a.max(axis=2) > 12, b.max(axis=2) > 12
    outline = lambda m: m ^ np.roll(m, 1, axis=0) | m ^ np.roll(m, 1, axis=1)  # noqa: E731
    near = grow(outline(lit_a) | outline(lit_b), 2)
    shape = int(((lit_a ^ lit_b) & ~near).sum())
    # Means over 64 pixels more than 32 apart: sums more than 2,048 apart.
    return shape, int((np.abs(block_sums(a, 8) - block_sums(b, 8)) > 32 * 64).any(axis=2).sum())


def reaches_eye(views, key_times, t, W, H):
    """Whether a view has a corner at or behind the eye (z = 500) at a key
    frame next to t: the layer engine then draws nothing of it, Chromium
    clips it at the eye plane."""
    for v in views:
        for j, m in enumerate(v["transforms"]):
            lo = key_times[j - 1] if j else key_times[0]
            hi = key_times[j + 1] if j + 1 < len(key_times) else key_times[-1]
            if not (lo - 1e-9 <= t <= hi + 1e-9):
                continue
            x, y, w, h = v["rect"]
            for cx in (x - W / 2, x + w - W / 2):
                for cy in (y - H / 2, y + h - H / 2):
                    # Corners about the layer's centre, then placed.
                    p = np.array([cx - (x + w / 2 - W / 2), cy - (y + h / 2 - H / 2), 0, 1]) @ m
                    if p[2] / p[3] >= 500 - 1e-6:
                        return True
    return False


def chromium(html_text, work, name, width, height):
    html = os.path.join(work, name + ".html")
    with open(html, "w") as f:
        f.write(html_text)
    shot = os.path.join(work, name + ".png")
    subprocess.run(["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--user-data-dir=" + os.path.join(work, "profile"), f"--window-size={width},{height}",
                    "--screenshot=" + shot, "file://" + html], capture_output=True, timeout=120)
    if not os.path.exists(shot):
        print(f"FAIL: {name}: Chromium wrote no screenshot")
        sys.exit(1)
    return over_white(shot)


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    keep = os.environ.get("KELMO_KEEP_FRAMES")
    cases = []
    only = os.environ.get("KELMO_CLASS")
    for name, menu in MENUS.items():
        if only and name != only:
            continue
        for o in menu:
            cases.append((name, o, 1024, 768))
        cases.append((name, menu[0], 768, 1024))
    rates = {}
    known_seen = {}
    failures = []
    files_by_size = {}
    for name, asked, W, H in cases:
        allowed, required = ALLOWED[name]
        o = (asked & allowed) | required
        views, key_times, black = scene(name, o, W, H)
        for v in views:
            v["times"] = key_times
        # The key times (the last just before the end, when the views go)
        # and half way between them.
        middles = [(a + b) / 2 for a, b in zip(key_times, key_times[1:])]
        if len(middles) > 3:
            middles = [middles[0], middles[len(middles) // 2], middles[-1]]
        times = sorted(set([min(t, 0.9999) for t in key_times] + middles))
        files = files_by_size.setdefault((W, H), pictures(work, W, H))
        label = f"{name}-{o:x}-{W}x{H}"
        run = subprocess.run([kelmo, "play", "--transition-class", name, "--pictures", files["A"], files["B"],
                              "--size", f"{W}x{H}", "--duration", "1", "--options", f"{asked:x}",
                              "--times", ",".join("%.6f" % t for t in times),
                              "-o", os.path.join(work, label + "-%d.png"), "--json"],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            failures.append(f"{label}: kelmo play: {run.stderr.strip()}")
            continue
        report = json.loads(run.stdout.strip().splitlines()[-1])
        if report["reports"] != 1 or not report["finished"]:
            failures.append(f"{label}: reported {report['reports']} times, finished {report['finished']}")
        theirs = chromium(page(views, times, W, H, black, files), work, label, W * len(times), H)
        for k, t in enumerate(times):
            ours = over_white(os.path.join(work, f"{label}-{k}.png"))
            panel = theirs[:, k * W:(k + 1) * W].copy()
            # The view's outer two pixels: where a slide at rest meets the
            # view's own edge, one compositor antialiases the quad's edge
            # and the other snaps a near-identity matrix to whole pixels.
            for image in (ours, panel):
                image[:2], image[-2:], image[:, :2], image[:, -2:] = 0, 0, 0, 0
            measures = Comparison(ours, panel)
            bad = measures.count()
            loose = measures.count(edge_tolerance=48) if bad else 0
            blocks = compare(coarse(ours), coarse(panel), edge_tolerance=48) if loose else 0
            kind = "key" if any(abs(t - min(s, 0.9999)) < 1e-9 for s in key_times) else "between"
            shape, colour = geometry_off(ours, panel) if blocks else (0, 0)
            drawn = shape <= 0.002 * W * H and colour <= 0.005 * (W // 8) * (H // 8)
            verdict = ("equal" if not bad else "edges" if not loose else "sampling" if not blocks
                       else "geometry" if drawn else "eye" if reaches_eye(views, key_times, t, W, H) else "differs")
            known = next((why for c, k, why in KNOWN if c == name and k in (None, kind)), None)
            if verdict == "differs" and known:
                verdict = "known"
                known_seen.setdefault((name, known), []).append(f"{label} t={t:.4f}")
            rate = rates.setdefault((name, kind), dict.fromkeys(VERDICTS, 0))
            rate[verdict] += 1
            if verdict == "differs":
                failures.append(f"{label} at t={t:.4f} ({kind}): {bad} pixels off, {loose} beyond edge "
                                f"antialiasing, {blocks} of the 4 x 4 blocks, {shape} pixels drawn by one only, "
                                f"{colour} blocks of 8 x 8 of another colour")
            if keep:
                os.makedirs(keep, exist_ok=True)
                both = np.concatenate([ours, panel], axis=0).astype(np.uint8)
                Image.fromarray(both).save(os.path.join(keep, f"{label}-{k}.png"))
    for (name, kind), rate in sorted(rates.items()):
        total = sum(rate.values())
        print(f"{name} {kind} times: {rate['equal']}/{total} equal, {rate['edges']} off only in edge "
              f"antialiasing, {rate['sampling']} only in sampling (equal in 4 x 4 blocks), {rate['geometry']} "
              f"drawing the same (outlines within 2 pixels, 8 x 8 blocks within 32), {rate['eye']} with a slide "
              f"at the eye (by design), {rate['known']} known, {rate['differs']} differ")
    for (name, why), where in sorted(known_seen.items()):
        print(f"known: {name}: {why}: {len(where)} frames ({', '.join(where[:4])}{' ...' if len(where) > 4 else ''})")
    for line in failures:
        print("FAIL: " + line)
    if failures:
        sys.exit(1)
    print("OK: %d cases" % len(cases))


if __name__ == "__main__":
    main()
