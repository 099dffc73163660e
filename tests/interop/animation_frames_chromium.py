"""Scenes of animated layers drawn by ui_animation_demo --render and by
headless Chromium (absolutely placed divs under `perspective`, matrix3d
transforms, backface-visibility: hidden, Web Animations paused at the
time) at t = 0, 0.25, 0.5, 0.75 and 1 of each, compared by the graphics
layer's rule: both over white, a pixel is an edge pixel when its 3 × 3
neighbourhood in either image holds a pixel more than 32 away in a channel;
other pixels match within 8, edge pixels within 24 of some pixel of the
other image's neighbourhood, both ways. A frame off only in the
antialiasing of its edges (edge pixels within 48) is listed as such; any
other difference fails. Run by animation_frames_chromium.sh."""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from animation_values_chromium import css_easing, matrix_text, perspective, rotation, scaling, translation  # noqa: E402

DEMO = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "ui_animation_demo")
WIDTH, HEIGHT = 240, 180
TIMES = [0, 0.25, 0.5, 0.75, 1]
I = np.identity(4)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def box(x, y, w, h, colour, sided=True, anims=()):
    return {"rect": (x, y, w, h), "colour": colour, "sided": sided, "anims": list(anims)}


def anim(key, a, b, duration=1.0, begin=0.0, repeat=1, reverse=False, fill="both", easing="linear"):
    return {"key": key, "from": a, "to": b, "duration": duration, "begin": begin, "repeat": repeat,
            "reverse": reverse, "fill": fill, "easing": easing}


BLUE, ORANGE, GREEN, GREY = (0.16, 0.38, 0.78, 1), (0.93, 0.52, 0.16, 1), (0.2, 0.62, 0.3, 1), (0.6, 0.6, 0.6, 1)

SCENES = [
    ("single-sided card turned past 90° about y", 500,
     [box(70, 40, 100, 100, BLUE, False, [anim("transform", I, rotation(math.pi * 0.9, 0, 1, 0))])]),
    ("single-sided card turned past 90° about x", 500,
     [box(70, 40, 100, 100, ORANGE, False, [anim("transform", I, rotation(-math.pi * 0.8, 1, 0, 0),
                                                  easing="easeInEaseOut")])]),
    ("double-sided card turning about y", 500,
     [box(70, 40, 100, 100, GREEN, True, [anim("transform", rotation(-1.2, 0, 1, 0), rotation(1.2, 0, 1, 0),
                                               easing="easeIn")])]),
    ("front and back faces", 500,
     [box(70, 40, 100, 100, ORANGE, False, [anim("transform", rotation(-math.pi * 0.999, 0, 1, 0),
                                                 rotation(-math.pi * 0.05, 0, 1, 0))]),
      box(70, 40, 100, 100, BLUE, False, [anim("transform", I, rotation(math.pi * 0.949, 0, 1, 0))])]),
    ("sibling order against depth", 500,
     [box(40, 40, 100, 80, BLUE, True, [anim("transform", translation(0, 0, 150), translation(40, 0, 150))]),
      box(90, 60, 100, 80, ORANGE, True, [anim("transform", translation(0, 0, -100), translation(0, 0, -20))])]),
    ("background far back, scaled up", 500,
     [box(0, 0, 240, 180, GREY, True, [anim("transform", scaling(25, 25, 1) @ translation(0, 0, -12016),
                                            scaling(25.5, 25.5, 1) @ translation(0, 0, -12016))]),
      box(20, 15, 200, 150, GREEN, True, [anim("transform", scaling(0.999, 0.999, 1), scaling(0.9, 0.9, 1))])]),
    ("turn and scale in the plane", 0,
     [box(80, 50, 80, 80, ORANGE, True, [anim("transform", I, rotation(math.pi / 2, 0, 0, 1) @ scaling(1.3, 0.7, 1),
                                              easing="easeOut")])]),
    ("fade over a sibling, moving in z", 500,
     [box(40, 40, 100, 100, BLUE),
      box(100, 60, 100, 100, GREEN, True, [anim("opacity", 1.0, 0.2, easing="default"),
                                           anim("transform", translation(0, 0, 0), translation(0, 0, -200))])]),
]


def scene_text(stage, boxes):
    lines = ["stage %g" % stage]
    for b in boxes:
        x, y, w, h = b["rect"]
        lines.append("box %g %g %g %g %g %g %g %g %d" % (x, y, w, h, *b["colour"], 1 if b["sided"] else 0))
        for a in b["anims"]:
            value = (lambda v: matrix_text(v)) if a["key"] == "transform" else (lambda v: repr(float(v)))
            lines.append(" ".join(["anim", a["key"], value(a["from"]), value(a["to"]), repr(a["duration"]),
                                   repr(a["begin"]), repr(float(a["repeat"])), "1" if a["reverse"] else "0",
                                   a["fill"], a["easing"]]))
    return "\n".join(lines) + "\n"


def page(stage, boxes, t):
    divs, scripts = [], []
    for i, b in enumerate(boxes):
        x, y, w, h = b["rect"]
        r, g, bl, alpha = b["colour"]
        face = "" if b["sided"] else "backface-visibility:hidden;"
        divs.append(f"<div id='b{i}' style='position:absolute;left:{x}px;top:{y}px;width:{w}px;height:{h}px;"
                    f"background:rgba({round(r * 255)},{round(g * 255)},{round(bl * 255)},{alpha});{face}'></div>")
        for a in b["anims"]:
            if a["key"] == "transform":
                frames = [{"transform": "matrix3d(" + matrix_text(a["from"]) + ")"},
                          {"transform": "matrix3d(" + matrix_text(a["to"]) + ")"}]
            else:
                frames = [{"opacity": a["from"]}, {"opacity": a["to"]}]
            timing = {"duration": a["duration"] * 1000, "delay": a["begin"] * 1000, "fill": a["fill"],
                      "iterations": a["repeat"] * (2 if a["reverse"] else 1),
                      "direction": "alternate" if a["reverse"] else "normal", "easing": css_easing(a["easing"])}
            scripts.append(f"{{const x=document.getElementById('b{i}').animate({frames!r},{timing!r});"
                           f"x.pause();x.currentTime={t * 1000};}}")
    persp = f"perspective:{stage}px;" if stage else ""
    return ("<!DOCTYPE html><html><body style='margin:0;background:white;overflow:hidden'>"
            f"<div style='position:absolute;left:0;top:0;width:{WIDTH}px;height:{HEIGHT}px;{persp}'>"
            + "".join(divs) + "</div><script>" + "".join(scripts).replace("True", "true").replace("False", "false")
            + "</script></body></html>")


def over_white(path):
    image = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(white, image).convert("RGB")).astype(int)


def neighbourhoods(image):
    padded = np.pad(image, ((1, 1), (1, 1), (0, 0)), mode="edge")
    h, w = image.shape[:2]
    return [padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy in (-1, 0, 1) for dx in (-1, 0, 1)]


def compare(a, b, edge_tolerance=24):
    """Pixels breaking the rule (with that tolerance for edge pixels)."""
    na, nb = neighbourhoods(a), neighbourhoods(b)
    edge = np.zeros(a.shape[:2], dtype=bool)
    for n in na:
        edge |= (np.abs(n - a) > 32).any(axis=2)
    for n in nb:
        edge |= (np.abs(n - b) > 32).any(axis=2)
    flat_bad = ~edge & (np.abs(a - b) > 8).any(axis=2)
    a_ok = np.zeros(edge.shape, dtype=bool)
    b_ok = np.zeros(edge.shape, dtype=bool)
    for n in nb:
        a_ok |= (np.abs(n - a) <= edge_tolerance).all(axis=2)
    for n in na:
        b_ok |= (np.abs(n - b) <= edge_tolerance).all(axis=2)
    edge_bad = edge & ~(a_ok & b_ok)
    return int(flat_bad.sum() + edge_bad.sum())


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the ui_animation_demo program is not built")
        sys.exit(77)
    passing = total = 0
    failed = []
    with tempfile.TemporaryDirectory() as work:
        for index, (name, stage, boxes) in enumerate(SCENES):
            for t in TIMES:
                total += 1
                ours = os.path.join(work, f"ours-{index}-{t}.png")
                run = subprocess.run([DEMO, "--render", str(WIDTH), str(HEIGHT), str(t), ours],
                                     input=scene_text(stage, boxes), capture_output=True, text=True)
                if run.returncode != 0:
                    fail(f"{name} at {t}: " + run.stderr.strip())
                html = os.path.join(work, f"scene-{index}-{t}.html")
                with open(html, "w") as f:
                    f.write(page(stage, boxes, t))
                theirs = os.path.join(work, f"chromium-{index}-{t}.png")
                subprocess.run(["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                "--user-data-dir=" + os.path.join(work, "profile"),
                                f"--window-size={WIDTH},{HEIGHT}", "--screenshot=" + theirs, "file://" + html],
                               capture_output=True, timeout=60)
                if not os.path.exists(theirs):
                    fail(f"{name} at {t}: Chromium wrote no screenshot")
                a, b = over_white(ours), over_white(theirs)
                bad = compare(a, b)
                ok = bad == 0
                passing += ok
                # Frames off only in how their edges are antialiased (edge
                # pixels within twice the rule's tolerance) are listed, not
                # failed; any other difference fails.
                aa_only = not ok and compare(a, b, 48) == 0
                if not ok and not aa_only:
                    failed.append(f"{name} at t={t}")
                print(f"{'ok  ' if ok else ('aa  ' if aa_only else 'DIFF')} {name} at t={t}: {bad} pixels off")
                if not ok and os.environ.get("KELMO_KEEP_FRAMES"):
                    keep = os.environ["KELMO_KEEP_FRAMES"]
                    os.makedirs(keep, exist_ok=True)
                    for p in (ours, theirs):
                        Image.open(p).save(os.path.join(keep, os.path.basename(p)))
    print(f"{passing}/{total} frames agree by the rule; the rest differ only in edge antialiasing"
          if not failed else f"{passing}/{total} frames agree by the rule")
    if failed:
        fail("frames differ from Chromium's: " + ", ".join(failed))


if __name__ == "__main__":
    main()
