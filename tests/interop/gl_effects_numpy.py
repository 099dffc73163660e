"""GL effect frames against numpy references of the effects' geometry.

kelmo play --gl-effect N runs one GL view headless between two test
pictures (a labelled checker and a photograph-like gradient) with a
scripted random source; --json gives every frame's elapsed seconds, so the
reference replays the effect's own state (dissolve cells, bar batches) from
the same draws. Each written frame is compared with the reference pixel by
pixel, leaving out the pixels within a pixel of an edge of the reference's
pieces (cells, bars, slats): those straddle two pieces. Dissolve, random
bars and strips are drawn flat by numpy; the blinds' slats are cast as rays
through the view's projection (x / (1 - z), -y / (1 - z)) with face culling
and the nearer face winning, sampled bilinearly.

Usage: gl_effects_numpy.py (KELMO in the environment)
"""

import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw

KELMO = os.environ.get("KELMO", "kelmo")
TIMES = [0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0]
MASK64 = (1 << 64) - 1


class Source:
    """The scripted random source of kelmo play --seed."""

    def __init__(self, seed):
        self.x = seed

    def draw(self):
        self.x = (6364136223846793005 * self.x + 1442695040888963407) & MASK64
        return self.x >> 33


def checker(w, h):
    y, x = np.mgrid[0:h, 0:w]
    on = ((x * 8 // w) + (y * 6 // h)) % 2 == 0
    a = np.zeros((h, w, 4), np.uint8)
    a[..., 0] = np.where(on, 235, 30)
    a[..., 1] = np.where(on, 200, 70)
    a[..., 2] = np.where(on, 40, 210)
    a[..., 3] = 255
    image = Image.fromarray(a, "RGBA")
    ImageDraw.Draw(image).text((4, 4), "TOP LEFT", fill=(255, 0, 0, 255))
    return image


def gradient(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    a = np.zeros((h, w, 4), np.uint8)
    a[..., 0] = (40 + 180 * x / max(w - 1, 1)).astype(np.uint8)
    a[..., 1] = (30 + 150 * (y / max(h - 1, 1)) ** 1.5).astype(np.uint8)
    a[..., 2] = (120 + 100 * np.sin(x / w * 3 + y / h * 2)).astype(np.uint8)
    a[..., 3] = 255
    return Image.fromarray(a, "RGBA")


def run(effect, first, second, size, work, tag, options=0, seed=11):
    out = os.path.join(work, tag + "%d.png")
    args = [KELMO, "play", "--gl-effect", str(effect), "--pictures", first or "-", second, "-o", out,
            "--times", ",".join(str(t) for t in TIMES), "--size", "%dx%d" % size, "--seed", str(seed),
            "--options", "%x" % options, "--json"]
    done = subprocess.run(args, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    report = lines[-1]
    frames = [l for l in lines if "frame" in l and "elapsed" in l]
    written = [l for l in lines if "written" in l]
    shots = [np.asarray(Image.open(out % w["written"]).convert("RGBA")).astype(np.float64) for w in written]
    return frames, written, shots, report


def premultiplied(rgba):
    out = rgba.copy()
    out[..., :3] = rgba[..., :3] * rgba[..., 3:4] / 255.0
    return out


def edges(labels):
    """Pixels whose 3 x 3 neighbourhood holds more than one label."""
    h, w = labels.shape
    padded = np.pad(labels, 1, mode="edge")
    edge = np.zeros((h, w), bool)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            edge |= padded[dy:dy + h, dx:dx + w] != labels
    return edge


class Tally:
    def __init__(self):
        self.failures = []
        self.notes = []

    def compare(self, what, shot, expected, labels, tolerance, excluded=None):
        keep = ~(edges(labels) if excluded is None else excluded)
        diff = np.abs(premultiplied(shot) - expected).max(axis=2)
        inside = diff[keep]
        bad = int((inside > tolerance).sum())
        rate = 1.0 - bad / max(inside.size, 1)
        self.notes.append("%s: %.4f of %d pixels within %d (worst %d)" % (what, rate, inside.size, tolerance,
                                                                              int(inside.max() if inside.size else 0)))
        if bad:
            self.failures.append(self.notes[-1])


# ---- references ----

def frame_written(frames, w):
    return [f for f in frames if f["frame"] <= w["frame"]]


def dissolve_states(frames, duration, source):
    """The cell flags after each frame, replayed from the draws (the
    searches give up to the next free cell in order after 10000 draws)."""
    grid = 50
    on = np.zeros((grid, grid), bool)  # [column, row]
    tx = [0] * 2500
    ty = [0] * 2500
    last = np.float32(0)
    states = {}
    for f in frames:
        seconds = np.float32(f["elapsed"])
        if not seconds < np.float32(duration):
            states[f["frame"]] = None
            continue
        value = float(np.float32(seconds - last)) * 2500 / duration
        count = 0 if not value >= 0 else min(int(value), 2499)
        last = seconds
        j = 0
        while j < count:
            on[tx[j], ty[j]] = True
            j += 1
            draws = 0
            while on[tx[j], ty[j]]:
                if draws == 10000:
                    start = tx[j] * grid + ty[j]
                    for k in range(1, 2501):
                        c = (start + k) % 2500
                        if not on[c // grid, c % grid]:
                            tx[j], ty[j] = c // grid, c % grid
                            break
                    break
                draws += 1
                tx[j] = source.draw() % grid
                ty[j] = source.draw() % grid
        states[f["frame"]] = on.copy()
    return states


def projected(w, h, z):
    """The texture coordinates (s, t) a flat mesh at depth z shows at each
    pixel centre: the view's projection puts (x, y, z) at (x / (1 - z),
    -y / (1 - z)), so a mesh off z = 0 is drawn a little larger."""
    ndc_x = (np.arange(w) + 0.5) / w * 2 - 1
    ndc_y = 1 - (np.arange(h) + 0.5) / h * 2
    s = (ndc_x * (1 - z) + 1) / 2
    t = (1 - ndc_y * (1 - z)) / 2
    return np.meshgrid(s, t)


def pixel_cells(w, h, grid, z):
    """The column and row of the cell each pixel centre shows."""
    s, t = projected(w, h, z)
    cols = np.clip((s * grid).astype(int), 0, grid - 1)
    rows = np.clip((t * grid).astype(int), 0, grid - 1)
    return cols, rows


def picture_at(picture, w, h, z):
    s, t = projected(w, h, z)
    return bilinear(picture, s, t)


def check_dissolve(tally, work, size, first, second, build):
    w, h = size
    frames, written, shots, report = run(1, None if build else first, second, size, work,
                                         "dissolve%s%dx%d_" % ("b" if build else "", w, h))
    states = dissolve_states(frames, 1.0, Source(11))
    a = premultiplied(np.asarray(Image.open(first).convert("RGBA")).astype(np.float64))
    b = premultiplied(np.asarray(Image.open(second).convert("RGBA")).astype(np.float64))
    cols, rows = pixel_cells(w, h, 50, 0.001)
    labels = cols * 50 + rows
    below = np.zeros_like(b) if build else a
    cells = picture_at(b, w, h, 0.001)
    for wr, shot in zip(written, shots):
        state = states[wr["frame"]]
        if state is None:
            expected = b
        else:
            expected = np.where(state[cols, rows][..., None], cells, below)
        tally.compare("dissolve%s %dx%d t=%s" % (" build" if build else "", w, h, wr["at"]), shot, expected,
                      labels, 1)
    return report


def check_random_bars(tally, work, size, first, second):
    w, h = size
    frames, written, shots, report = run(9, first, second, size, work, "bars%dx%d_" % size)
    source = Source(11)
    counts = [1]
    thickness = [[1.0]]
    for _ in range(1, 5):
        n = 10 + source.draw() % 5
        counts.append(n)
        thickness.append([np.float32(source.draw() % 10) * np.float32(0.1) + np.float32(0.2) for _ in range(n)])
    a = premultiplied(np.asarray(Image.open(first).convert("RGBA")).astype(np.float64))
    b = premultiplied(np.asarray(Image.open(second).convert("RGBA")).astype(np.float64))
    # Level l lies at z = (l + 1) / 10000.
    layers = [(projected(w, h, (level + 1) * 0.0001)[0], picture_at(a, w, h, (level + 1) * 0.0001))
              for level in range(5)]
    edge = np.zeros((h, w), bool)
    for level in range(1, 5):
        s = layers[level][0]
        slot = 1.0 / counts[level]
        for j, th in enumerate(thickness[level]):
            sc = j * slot + slot / 2
            half = float(th) * slot / 2
            for at in (sc - half, sc, sc + half):
                edge |= np.abs(s - at) * w < 1.0
    for wr, shot in zip(written, shots):
        t = min([f for f in frames if f["frame"] == wr["frame"]][0]["time"], 10.0)
        fade = 1 - t
        out = b.copy()
        # Level 0: the whole first picture at 1 - t.
        out = layers[0][1] * fade + out * (1 - fade)
        for level in range(1, 5):
            s, picture = layers[level]
            slot = 1.0 / counts[level]
            for j, th in enumerate(thickness[level]):
                sc = j * slot + slot / 2
                half = float(th) * slot / 2
                alpha = fade * np.clip(1 - np.abs(s - sc) / half, 0, 1)
                alpha = np.where((s >= sc - half) & (s <= sc + half), alpha, 0)[..., None]
                out = picture * alpha + out * (1 - alpha)
        tally.compare("random bars %dx%d t=%s" % (w, h, wr["at"]), shot, out, None, 4, edge)
    return report


def check_bars_build(tally, work, size, second):
    w, h = size
    frames, written, shots, report = run(10, None, second, size, work, "barsbuild%dx%d_" % size)
    bars = 500
    source = Source(11)
    duration = 1.0
    step = np.float32(1.0 / (2 * duration))
    alpha = np.float32(0)
    dalpha = np.zeros(bars, np.float32)
    occupied = np.zeros(bars, bool)
    ty = [1] * bars
    then = 0.0
    states = {}
    diss = then
    for f in frames:
        now = f["elapsed"]
        value = 2.0 * bars * (now - diss)
        count = 0 if not value >= 0 else min(int(value), bars - 1)
        diss = now
        alpha = np.float32(alpha + step)
        shown = np.float32(1) if alpha >= 1 else alpha
        if alpha > step:
            for j in range(count):
                dalpha[ty[j]] = shown
        else:
            j = 0
            while j < count:
                bar = ty[j]
                occupied[bar] = True
                dalpha[bar] = shown
                j += 1
                draws = 0
                stop = False
                while occupied[ty[j]]:
                    if occupied.all() or not now < duration:
                        stop = True
                        break
                    if draws == 10000:
                        for k in range(1, bars + 1):
                            c = (ty[j] + k) % bars
                            if not occupied[c]:
                                ty[j] = c
                                break
                        else:
                            stop = True
                        break
                    draws += 1
                    ty[j] = source.draw() % bars
                if stop:
                    break
        if alpha >= 1:
            alpha = np.float32(0)
        if f["time"] >= 1:
            dalpha[:] = 1
        states[f["frame"]] = dalpha.copy()
    b = premultiplied(np.asarray(Image.open(second).convert("RGBA")).astype(np.float64))
    _, t = projected(w, h, 0.001)
    index = np.clip((t * bars).astype(int), 0, bars - 1)
    # A bar is thinner than a pixel or two: a pixel shows the bar its
    # centre lies in; rows whose centre lies within a hundredth of a pixel
    # of a bar's edge could fall either way and are left out.
    near = np.abs(t * bars - np.round(t * bars)) * h / bars < 0.01
    picture = picture_at(b, w, h, 0.001)
    for wr, shot in zip(written, shots):
        a = states[wr["frame"]][index][..., None]
        tally.compare("random bars build %dx%d t=%s" % (w, h, wr["at"]), shot, picture * a, None, 2, near)
    return report


def strips_alpha(column, row, time):
    p = 1 - time
    k = int(np.trunc(10 * (1 - 2.2 * min(max(p, -10), 10))))
    d = row - (k + column)
    for level in range(9, -1, -1):
        if d < -int(np.trunc(8.0 * level / 9.0 - 4)):
            return np.float32(0.1) * (level + 1)
    return 0.0


def check_strips(tally, work, size, second):
    w, h = size
    frames, written, shots, report = run(11, None, second, size, work, "strips%dx%d_" % size)
    b = premultiplied(np.asarray(Image.open(second).convert("RGBA")).astype(np.float64))
    cols, rows = pixel_cells(w, h, 10, 0.001)
    cells = picture_at(b, w, h, 0.001)
    for wr, shot in zip(written, shots):
        t = [f for f in frames if f["frame"] == wr["frame"]][0]["time"]
        table = np.array([[strips_alpha(c, r, t) for r in range(10)] for c in range(10)])
        a = table[cols, rows][..., None]
        tally.compare("strips %dx%d t=%s" % (w, h, wr["at"]), shot, cells * a, cols * 10 + rows, 2)
    return report


def bilinear(picture, s, t):
    h, w = picture.shape[:2]
    x = np.clip(s * w - 0.5, 0, w - 1)
    y = np.clip(t * h - 0.5, 0, h - 1)
    x0 = np.floor(x).astype(int)
    y0 = np.floor(y).astype(int)
    x1 = np.minimum(x0 + 1, w - 1)
    y1 = np.minimum(y0 + 1, h - 1)
    fx = (x - x0)[..., None]
    fy = (y - y0)[..., None]
    top = picture[y0, x0] * (1 - fx) + picture[y0, x1] * fx
    bottom = picture[y1, x0] * (1 - fx) + picture[y1, x1] * fx
    return top * (1 - fy) + bottom * fy


def check_blinds(tally, work, size, first, second, vertical):
    w, h = size
    options = 0x20 if vertical else 0
    frames, written, shots, report = run(2, first, second, size, work,
                                         "blinds%s%dx%d_" % ("v" if vertical else "", w, h), options)
    pictures = [premultiplied(np.asarray(Image.open(p).convert("RGBA")).astype(np.float64)) for p in (first, second)]
    px = (np.arange(w) + 0.5) / w * 2 - 1
    py = 1 - (np.arange(h) + 0.5) / h * 2
    X, Y = np.meshgrid(px, py)
    # Along and across the slats on screen.
    along_screen, across_screen = (-Y, X) if vertical else (X, -Y)
    slat_w = np.float32(1.0 / 18)
    for wr, shot in zip(written, shots):
        time = np.float32([f for f in frames if f["frame"] == wr["frame"]][0]["time"])
        best_z = np.full((h, w), -np.inf)
        label = np.full((h, w), -1)
        colour = np.zeros((h, w, 4))
        for i in range(18):
            u0 = np.float32(i) / np.float32(18)
            u1 = u0 + slat_w
            m = 1 - u0 if u0 > 0.5 else u0
            d = slat_w * (2 * (m + time) - 1)
            d = np.float32(0) if not d > 0 else d
            d = slat_w + np.float32(0.0001) if d >= slat_w else d
            c0, c1 = -1 + 2 * u0, -1 + 2 * u1
            cm = c1 - 2 * d
            # Each face: across from b0 (depth z0) to b1 (depth z1).
            for face, (b0, z0, b1, z1) in enumerate(((c0, -d, cm, 0.0), (cm, 0.0, c1, -slat_w + d))):
                # Screen across = b / (1 - z) (sign folded into across_screen).
                # b(u) = b0 + u (b1 - b0), z(u) = z0 + u (z1 - z0).
                denominator = (b1 - b0) + across_screen * (z1 - z0)
                with np.errstate(divide="ignore", invalid="ignore"):
                    u = (across_screen * (1 - z0) - b0) / denominator
                z = z0 + u * (z1 - z0)
                along = along_screen * (1 - z)
                inside = (u >= 0) & (u <= 1) & (np.abs(along) <= 1) & np.isfinite(u)
                # Facing: the projected across extent must keep its order.
                p0 = b0 / (1 - z0)
                p1 = b1 / (1 - z1)
                facing = (p1 - p0) > 1e-9
                if not facing:
                    continue
                take = inside & (z > best_z)
                tex_across = u0 + u * slat_w
                tex_along = (along + 1) / 2
                s, t = (tex_across, tex_along) if vertical else (tex_along, tex_across)
                sample = bilinear(pictures[face], np.nan_to_num(s), np.nan_to_num(t))
                colour = np.where(take[..., None], sample, colour)
                best_z = np.where(take, z, best_z)
                label = np.where(take, i * 2 + face, label)
        tally.compare("blinds%s %dx%d t=%s" % (" vertical" if vertical else "", w, h, wr["at"]), shot, colour,
                      label, 3)
    return report


def main():
    work = tempfile.mkdtemp(prefix="gl-effects-", dir=os.environ.get("KELMO_BINARY_DIR"))
    try:
        probe = subprocess.run([KELMO, "--version", "--gl"], capture_output=True, text=True, timeout=60)
        if "llvmpipe" not in probe.stdout and "OpenGL ES" not in probe.stdout:
            print("SKIP: kelmo finds no GL device: " + probe.stdout.strip().splitlines()[-1])
            return 77
        tally = Tally()
        pictures = {}
        for size in ((1024, 768), (300, 200)):
            for name, make in (("checker", checker), ("photo", gradient)):
                path = os.path.join(work, "%s%dx%d.png" % ((name,) + size))
                make(*size).save(path)
                pictures[name, size] = path
        big, shape = (1024, 768), (300, 200)
        check_dissolve(tally, work, big, pictures["checker", big], pictures["photo", big], False)
        check_dissolve(tally, work, shape, pictures["checker", shape], pictures["photo", shape], True)
        check_random_bars(tally, work, big, pictures["checker", big], pictures["photo", big])
        check_bars_build(tally, work, big, pictures["checker", big])
        check_bars_build(tally, work, shape, pictures["photo", shape])
        check_strips(tally, work, big, pictures["checker", big])
        check_strips(tally, work, shape, pictures["photo", shape])
        check_blinds(tally, work, big, pictures["photo", big], pictures["checker", big], False)
        check_blinds(tally, work, shape, pictures["photo", shape], pictures["checker", shape], True)
        for note in tally.notes:
            print(note)
        if tally.failures:
            print("FAILED:")
            for failure in tally.failures:
                print("  " + failure)
            return 1
        return 0
    finally:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    sys.exit(main())
