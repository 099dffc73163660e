"""Presentation values of layer animations (ui_animation_demo --sample)
against headless Chromium's Web Animations, the same key frames, easing,
iterations, direction and fill written as paused animations on a page:
getComputedStyle's opacity and matrix3d at 50 times per scene agree within
1e-4 (matrices compared with m44 normalised, entries beyond 1 relative to
their size, as the page writes six significant digits). Scenes that differ by design
are listed with both values. Run by animation_values_chromium.sh."""

import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "ui_animation_demo")
TOLERANCE = 1e-4
SAMPLES = 50

EASINGS = {
    "linear": "linear",
    "easeIn": "ease-in",
    "easeOut": "ease-out",
    "easeInEaseOut": "ease-in-out",
    "default": "ease",
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def css_easing(name):
    if name.startswith("cubic:"):
        return "cubic-bezier(" + name[6:] + ")"
    return EASINGS[name]


def rotation(angle, x, y, z):
    """Row-vector rotation (+x towards +y about z), as numpy computes it."""
    n = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / n, y / n, z / n
    c, s, k = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    return np.array([
        [c + x * x * k, x * y * k + z * s, x * z * k - y * s, 0],
        [x * y * k - z * s, c + y * y * k, y * z * k + x * s, 0],
        [x * z * k + y * s, y * z * k - x * s, c + z * z * k, 0],
        [0, 0, 0, 1]])


def translation(x, y, z):
    m = np.identity(4)
    m[3, :3] = [x, y, z]
    return m


def scaling(x, y, z):
    return np.diag([x, y, z, 1.0])


def perspective(d):
    m = np.identity(4)
    m[2, 3] = -1.0 / d
    return m


def matrix_text(m):
    return ",".join(repr(float(v)) for v in np.asarray(m).reshape(16))


def scenes():
    """(name, kind, key path, values, key times, segment easings, duration,
    delay, iterations, autoreverse, fill, easing)."""
    out = []
    for easing in ["linear", "easeIn", "easeOut", "easeInEaseOut", "default", "cubic:0.3,-0.4,0.7,1.4"]:
        out.append(("opacity " + easing, "basic", "opacity", [0.0, 1.0], None, None, 1.0, 0.0, 1, False,
                    "both", easing))
    for fill in ["none", "forwards", "backwards", "both"]:
        out.append(("fill " + fill, "basic", "opacity", [0.2, 0.9], None, None, 0.6, 0.2, 1, False, fill,
                    "linear"))
    out.append(("autoreverse 1.5", "basic", "opacity", [0.0, 1.0], None, None, 0.3, 0.0, 1.5, True, "both",
                "easeIn"))
    out.append(("autoreverse 1.25", "basic", "opacity", [0.1, 0.7], None, None, 0.2, 0.05, 1.25, True,
                "forwards", "linear"))
    out.append(("repeat 2.5", "basic", "opacity", [1.0, 0.0], None, None, 0.35, 0.0, 2.5, False, "both",
                "easeOut"))
    out.append(("keyframes", "keyframes", "opacity", [0.0, 0.8, 0.3, 1.0], [0, 0.2, 0.7, 1],
                ["easeIn", "linear", "easeOut"], 1.0, 0.0, 1, False, "both", "linear"))
    out.append(("keyframes eased whole", "keyframes", "opacity", [0.0, 1.0, 0.5], [0, 0.5, 1], None, 1.0, 0.1,
                2, True, "both", "easeInEaseOut"))
    turns = [
        ("turn z", np.identity(4), rotation(math.pi / 2, 0, 0, 1)),
        ("flip y under perspective", perspective(500), rotation(math.pi * 0.9, 0, 1, 0) @ perspective(500)),
        ("flip x", np.identity(4), rotation(-math.pi * 0.8, 1, 0, 0)),
        ("move and scale", translation(10, 20, 0), scaling(3, 2, 1) @ translation(-40, 5, -100)),
        ("turn and move", rotation(0.3, 1, 1, 0) @ translation(5, 5, 5), rotation(1.9, 0, 1, 1) @ translation(-50, 0, 20)),
        ("cube face", rotation(0, 0, 1, 0) @ translation(0, 0, -100), rotation(math.pi / 2, 0, 1, 0) @ translation(0, 0, -100)),
        ("skewed", np.array([[1, 0.5, 0, 0], [0.2, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]), scaling(0.5, 0.5, 1)),
        ("zoomed back", translation(0, 0, -12016) @ perspective(500), scaling(25, 25, 1) @ translation(0, 0, -12016) @ perspective(500)),
    ]
    for name, a, b in turns:
        out.append((name, "basic", "transform", [a, b], None, None, 1.0, 0.0, 1, False, "both", "easeInEaseOut"))
    out.append(("flip key frames", "keyframes", "transform",
                [rotation(0, 1, 0, 0), rotation(math.pi * 0.45, 1, 0, 0), rotation(math.pi * 0.9, 1, 0, 0)],
                [0, 0.3, 1], ["easeIn", "easeOut"], 0.8, 0.1, 1, False, "both", "linear"))
    return out


def sample_times(scene):
    duration, delay, iterations, autoreverse = scene[6], scene[7], scene[8], scene[9]
    active = duration * iterations * (2 if autoreverse else 1)
    end = delay + active
    # Inside the span (not on its edges, where the two pick a side of a jump
    # by their own rules), and before and after it.
    times = [end * (i + 0.5) / SAMPLES for i in range(SAMPLES - 4)]
    times += [max(0.0, delay - 0.05), end + 0.01, end + 0.5, end * 0.37]
    return [round(t, 6) for t in times]


def ours(all_scenes):
    lines = []
    for scene in all_scenes:
        name, kind, key, values, key_times, easings, duration, delay, iterations, reverse, fill, easing = scene
        text = [matrix_text(v) if key == "transform" else repr(float(v)) for v in values]
        common = [repr(duration), repr(delay), repr(float(iterations)), "1" if reverse else "0", fill, easing]
        times = [repr(t) for t in sample_times(scene)]
        if kind == "basic":
            lines.append(" ".join([key, text[0], text[1]] + common + times))
        else:
            lines.append(" ".join(["keyframes", key, ";".join(text),
                                   ";".join(repr(float(k)) for k in key_times) if key_times else "-",
                                   ";".join(easings) if easings else "-"] + common + times))
    result = subprocess.run([DEMO, "--sample"], input="\n".join(lines) + "\n", capture_output=True, text=True)
    if result.returncode != 0:
        fail("ui_animation_demo --sample: " + result.stderr.strip())
    rows = result.stdout.strip().split("\n")
    if len(rows) != len(all_scenes):
        fail(f"{len(rows)} answers for {len(all_scenes)} scenes")
    return [[parse(v) for v in row.split(" ")] for row in rows]


def parse(text):
    numbers = [float(v) for v in text.split(",")]
    return numbers[0] if len(numbers) == 1 else np.array(numbers)


def page(all_scenes):
    """One element a sample, each with its own paused animation."""
    items = []
    for index, scene in enumerate(all_scenes):
        name, kind, key, values, key_times, easings, duration, delay, iterations, reverse, fill, easing = scene
        frames = []
        for i, v in enumerate(values):
            frame = {"transform": "matrix3d(" + matrix_text(v) + ")"} if key == "transform" else {"opacity": v}
            if key_times:
                frame["offset"] = key_times[i]
            if easings and i < len(easings):
                frame["easing"] = css_easing(easings[i])
            frames.append(frame)
        timing = {"duration": duration * 1000, "delay": delay * 1000,
                  "iterations": iterations * (2 if reverse else 1), "direction": "alternate" if reverse else "normal",
                  "fill": fill, "easing": css_easing(easing)}
        items.append({"scene": index, "key": key, "frames": frames, "timing": timing,
                      "times": [t * 1000 for t in sample_times(scene)]})
    script = """
const items = %s;
const out = [];
for (const item of items) {
  const row = [];
  for (const t of item.times) {
    const el = document.createElement('div');
    el.style.opacity = '1';
    document.body.appendChild(el);
    const a = el.animate(item.frames, item.timing);
    a.pause();
    a.currentTime = t;
    const s = getComputedStyle(el);
    row.push(item.key == 'opacity' ? s.opacity : s.transform);
    el.remove();
  }
  out.push(row);
}
document.getElementById('out').textContent = JSON.stringify(out);
""" % json.dumps(items)
    return "<!DOCTYPE html><html><body><pre id='out'></pre><script>" + script + "</script></body></html>"


def chromium(all_scenes):
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "scenes.html")
        with open(path, "w") as f:
            f.write(page(all_scenes))
        result = subprocess.run(["chromium-headless-shell", "--no-sandbox", "--disable-gpu",
                                 "--user-data-dir=" + os.path.join(work, "profile"), "--dump-dom",
                                 "file://" + path], capture_output=True, text=True, timeout=120)
    start = result.stdout.find("<pre id=\"out\">")
    if start < 0:
        fail("Chromium gave no answer: " + result.stderr.strip()[-300:])
    body = result.stdout[start + len("<pre id=\"out\">"):result.stdout.find("</pre>", start)]
    return json.loads(body.replace("&quot;", "\""))


def css_matrix(text):
    if text == "none":
        return np.identity(4).reshape(16)
    inner = text[text.index("(") + 1:text.rindex(")")]
    v = [float(x) for x in inner.split(",")]
    if text.startswith("matrix3d"):
        return np.array(v)
    a, b, c, d, e, f = v
    return np.array([a, b, 0, 0, c, d, 0, 0, 0, 0, 1, 0, e, f, 0, 1])


def main():
    all_scenes = scenes()
    mine = ours(all_scenes)
    theirs = chromium(all_scenes)
    passing = 0
    worst_all = 0.0
    for index, scene in enumerate(all_scenes):
        name, key = scene[0], scene[2]
        worst, where = 0.0, None
        for t, a, b in zip(sample_times(scene), mine[index], theirs[index]):
            if key == "opacity":
                diff = abs(a - float(b))
            else:
                m = css_matrix(b)
                # getComputedStyle writes six significant digits: entries
                # far from 1 are compared relative to their size.
                ours_n, theirs_n = a / a[15], m / m[15]
                diff = float((np.abs(ours_n - theirs_n) / np.maximum(1.0, np.abs(theirs_n))).max())
            if diff > worst:
                worst, where = diff, (t, a, b)
        worst_all = max(worst_all, worst)
        ok = worst <= TOLERANCE
        passing += ok
        print(f"{'ok  ' if ok else 'DIFF'} {name}: largest difference {worst:.2e}"
              + ("" if ok else f" at t={where[0]}: ours {where[1]} Chromium {where[2]}"))
    print(f"{passing}/{len(all_scenes)} scenes agree within {TOLERANCE} ({SAMPLES} samples each)")
    if passing != len(all_scenes):
        fail("presentation values differ from Chromium's")


if __name__ == "__main__":
    main()
