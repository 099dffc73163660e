"""Scenes of animated layers drawn by ui_animation_demo --render and by
headless Chromium at t = 0, 0.25, 0.5, 0.75 and 1 of each (the five side
by side on one page): absolutely placed divs under `perspective`, matrix3d
and the individual transform properties, backface-visibility: hidden,
pictures, SVG paths, mask-image (linear gradients and SVG paths), Web
Animations with the same key frames, easing, iterations, direction, fill
and composite, paused at the time. Every key path, basic and key-frame
animations, each timing curve, fills, repeats, autoreverse, additive,
paced motion, nested masks, single-sided layers turned past 90°, sibling
order against depth. Compared by the graphics layer's rule: both over
white, a pixel is an edge pixel when its 3 × 3 neighbourhood in either
image holds a pixel more than 32 away in a channel; other pixels match
within 8, edge pixels within 24 of some pixel of the other image's
neighbourhood, both ways. A frame off only in the antialiasing of its
edges (edge pixels within 48) is listed as such, as are the scenes whose
edges differ by design (EDGES_BY_DESIGN); any other difference fails.
The change of picture, discrete here, is also drawn as Chromium cross-fades
it, the two values printed side by side.
KELMO_KEEP_FRAMES=DIR keeps each frame (ours above Chromium's),
KELMO_SCENE=N runs one scene. Run by animation_frames_chromium.sh."""

import json
import math
import os
import subprocess
import sys
import tempfile
import urllib.parse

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


def box(x, y, w, h, colour, sided=True, anims=(), mask=None):
    return {"kind": "box", "rect": (x, y, w, h), "colour": colour, "sided": sided, "anims": list(anims),
            "mask": mask}


def image(x, y, w, h, name, sided=True, anims=(), mask=None):
    return {"kind": "image", "rect": (x, y, w, h), "file": name, "sided": sided, "anims": list(anims),
            "mask": mask}


def shape(x, y, w, h, colour, path, anims=(), mask=None):
    return {"kind": "shape", "rect": (x, y, w, h), "colour": colour, "path": path, "anims": list(anims),
            "mask": mask}


def group(x, y, w, h, children, anims=(), mask=None):
    return {"kind": "group", "rect": (x, y, w, h), "children": children, "anims": list(anims), "mask": mask}


def gradient_mask(start, end, a0, a1, anims=()):
    """Black from alpha a0 at start to a1 at end (unit points of the bounds:
    only edge to edge across x or y, as a page's `to right` writes it)."""
    return {"kind": "gradient", "start": start, "end": end, "alphas": (a0, a1), "anims": list(anims)}


def shape_mask(path, anims=()):
    return {"kind": "shape", "path": path, "anims": list(anims)}


def anim(key, a, b, duration=1.0, begin=0.0, repeat=1, reverse=False, fill="both", easing="linear", additive=False):
    return {"type": "basic", "key": key, "from": a, "to": b, "duration": duration, "begin": begin, "repeat": repeat,
            "reverse": reverse, "fill": fill, "easing": easing, "additive": additive}


def keyanim(key, mode, values=None, path=None, times=None, easings=None, duration=1.0, begin=0.0, repeat=1,
            reverse=False, fill="both", easing="linear", additive=False):
    return {"type": "key", "key": key, "mode": mode, "values": values, "path": path, "times": times,
            "easings": easings, "duration": duration, "begin": begin, "repeat": repeat, "reverse": reverse,
            "fill": fill, "easing": easing, "additive": additive}


def polygon(points):
    return [("M",) + tuple(points[0])] + [("L",) + tuple(p) for p in points[1:]] + [("Z",)]


def ellipse(x, y, w, h):
    """Four cubic quarters, as a path of two programs draws alike."""
    k = 0.5522847498
    cx, cy, rx, ry = x + w / 2, y + h / 2, w / 2, h / 2
    return [("M", cx + rx, cy),
            ("C", cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry),
            ("C", cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy),
            ("C", cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry),
            ("C", cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy), ("Z",)]


BLUE, ORANGE, GREEN, GREY = (0.16, 0.38, 0.78, 1), (0.93, 0.52, 0.16, 1), (0.2, 0.62, 0.3, 1), (0.6, 0.6, 0.6, 1)
RED, YELLOW = (0.8, 0.4, 0.4, 1), (0.95, 0.8, 0.1, 1)
TRIANGLE = polygon([(0, 0), (100, 0), (50, 90)])
CUBIC = "cubic:0.1,0.7,0.3,1"

SCENES = [
    # 4×4 transforms under perspective and their draw order.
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
    ("card flip key frames about x, single-sided", 500,
     [box(70, 40, 100, 100, BLUE, False,
          [keyanim("transform", "linear", [I, rotation(-math.pi / 2 * 0.95, 1, 0, 0), rotation(-math.pi, 1, 0, 0)],
                   times=[0, 0.3, 1], easings=["easeIn", "easeOut"])])]),
    ("picture turning under perspective", 500,
     [image(90, 70, 60, 40, "a.png", True, [anim("transform", rotation(-0.9, 0, 1, 0), rotation(0.7, 1, 0, 0))])]),
    ("cube of two faces turning", 500,
     [box(70, 40, 100, 100, ORANGE, False,
              [anim("transform", translation(0, 0, 50), translation(0, 0, 50) @ rotation(math.pi / 2, 0, 1, 0),
                easing="easeInEaseOut")]),
      box(70, 40, 100, 100, GREEN, False,
          [anim("transform", rotation(-math.pi / 2, 0, 1, 0) @ translation(0, 0, 50),
                translation(0, 0, 50), easing="easeInEaseOut")])]),
    # Each key path in the plane.
    ("position, linear", 0, [box(20, 60, 60, 60, BLUE, anims=[anim("position", (50, 90), (190, 110))])]),
    ("position key frames with key times and segment easings", 0,
     [box(20, 20, 40, 40, ORANGE, anims=[keyanim("position", "linear", [(40, 40), (200, 60), (120, 150)],
                                                  times=[0, 0.4, 1], easings=["easeOut", CUBIC])])]),
    ("position key frames, discrete", 0,
     [box(20, 20, 40, 40, GREEN, anims=[keyanim("position", "discrete", [(40, 40), (200, 60), (120, 150), (120, 150)],
                                                 times=[0, 0.3, 0.7, 1])])]),
    ("position paced through values", 0,
     [box(20, 20, 30, 30, BLUE, anims=[keyanim("position", "paced", [(30, 30), (210, 30), (210, 150), (150, 90)])])]),
    ("position paced along a curved path", 0,
     [box(0, 0, 24, 24, ORANGE, anims=[keyanim("position", "paced", path=ellipse(40, 20, 160, 140))])]),
    # Linear and of whole pixels at the times drawn: a page lays boxes out
    # on whole pixels.
    ("bounds about the centre", 0,
     [box(100, 70, 40, 40, GREEN, anims=[anim("bounds", (0, 0, 40, 40), (0, 0, 200, 120))])]),
    ("opacity, ease in", 0, [box(60, 40, 120, 100, BLUE, anims=[anim("opacity", 1.0, 0.0, easing="easeIn")])]),
    ("opacity key frames", 0,
     [box(20, 20, 120, 120, GREEN),
      box(90, 50, 120, 100, ORANGE, anims=[keyanim("opacity", "linear", [1.0, 0.2, 0.7, 0.0], times=[0, 0.2, 0.6, 1],
                                                   easings=["linear", "easeInEaseOut", "easeIn"])])]),
    ("opacity, control-point curve", 0,
     [box(60, 40, 120, 100, ORANGE, anims=[anim("opacity", 0.1, 1.0, easing=CUBIC)])]),
    ("background colour", 0,
     [box(60, 40, 120, 100, BLUE, anims=[anim("backgroundColor", BLUE, RED, easing="easeInEaseOut")])]),
    ("background colour key frames", 0,
     [box(60, 40, 120, 100, BLUE, anims=[keyanim("backgroundColor", "linear", [BLUE, YELLOW, GREEN],
                                                  times=[0, 0.5, 1])])]),
    ("transform.scale", 0, [box(80, 50, 80, 80, GREEN, anims=[anim("transform.scale", 0.2, 1.6)])]),
    ("transform.scale.x and transform.scale.y", 0,
     [box(80, 50, 80, 80, BLUE, anims=[anim("transform.scale.x", 1.0, 2.5), anim("transform.scale.y", 1.0, 0.3)])]),
    ("transform.rotation.z a whole turn", 0,
     [box(80, 50, 80, 80, ORANGE, anims=[anim("transform.rotation.z", 0.0, 2 * math.pi, easing="easeInEaseOut")])]),
    ("a turn and a scale on one layer", 0,
     [box(80, 50, 80, 60, GREEN, anims=[anim("transform.rotation.z", 0.0, math.pi * 0.75),
                                        anim("transform.scale", 1.0, 0.5)])]),
    ("transform.translation.x and .y", 0,
     [box(20, 20, 60, 60, BLUE, anims=[anim("transform.translation.x", 0.0, 140.0),
                                       anim("transform.translation.y", 0.0, 90.0, easing="easeIn")])]),
    # Fills, repeats and additive animations.
    ("fill backwards before a late begin", 0,
     [box(20, 60, 60, 60, ORANGE, anims=[anim("position", (60, 90), (180, 90), duration=0.5, begin=0.4,
                                              fill="backwards")])]),
    ("no fill: the model before and after", 0,
     [box(20, 60, 60, 60, GREEN, anims=[anim("position", (100, 40), (180, 140), duration=0.4, begin=0.3,
                                             fill="none")])]),
    ("fill forwards after an early end", 0,
     [box(20, 60, 60, 60, BLUE, anims=[anim("opacity", 1.0, 0.3, duration=0.6, fill="forwards"),
                                       anim("position", (50, 90), (190, 90), duration=0.6, fill="forwards")])]),
    ("autoreverse with a fractional repeat count", 0,
     [box(20, 60, 60, 60, ORANGE, anims=[anim("position", (50, 90), (190, 90), duration=0.4, repeat=1.25,
                                              reverse=True, easing="easeIn")])]),
    ("repeats without autoreverse", 0,
     [box(80, 50, 80, 80, GREEN, anims=[anim("transform.rotation.z", 0.0, math.pi, duration=0.3, repeat=2.5)])]),
    ("additive position over the model", 0,
     [box(20, 60, 60, 60, BLUE, anims=[anim("position", (0, 0), (140, -40), additive=True, easing="easeOut")])]),
    ("additive opacity over a fade", 0,
     [box(60, 40, 120, 100, ORANGE, anims=[anim("opacity", 1.0, 0.4),
                                           anim("opacity", 0.0, -0.3, additive=True, easing="easeIn")])]),
    ("additive transform over a turn", 500,
     [box(70, 40, 100, 100, GREEN, True, [anim("transform", I, rotation(0.8, 0, 1, 0)),
                                          anim("transform", I, translation(0, 0, -120), additive=True)])]),
    # Masks and shape layers.
    ("gradient mask on a moving layer", 0,
     [box(20, 40, 100, 100, BLUE, anims=[anim("position", (70, 90), (170, 90))],
          mask=gradient_mask((0, 0.5), (1, 0.5), 1.0, 0.0))]),
    ("sweeping gradient mask", 0,
     [box(20, 30, 200, 120, ORANGE, mask=gradient_mask((0.5, 0), (0.5, 1), 1.0, 0.2,
                                                       [anim("position", (-100, 60), (300, 60))]))]),
    ("shape mask over a changing colour", 0,
     [box(70, 40, 100, 90, GREEN, anims=[anim("backgroundColor", GREEN, BLUE)], mask=shape_mask(TRIANGLE))]),
    ("nested masks: a shape-masked group holding a gradient-masked layer", 0,
     [group(40, 20, 160, 140,
            [box(0, 0, 160, 140, YELLOW),
             box(20, 20, 120, 100, BLUE, anims=[anim("opacity", 1.0, 0.5)],
                 mask=gradient_mask((0, 0.5), (1, 0.5), 0.0, 1.0))],
            anims=[anim("position", (120, 90), (120, 90)), anim("transform.rotation.z", 0.0, 0.6)],
            mask=shape_mask(ellipse(0, 0, 160, 140)))]),
    ("shape layer path morph", 0,
     [shape(70, 40, 100, 100, RED, TRIANGLE,
            [anim("path", TRIANGLE, polygon([(0, 50), (100, 50), (50, 0)]), easing="easeInEaseOut")])]),
    ("shape layer fill colour", 0,
     [shape(70, 40, 100, 100, RED, ellipse(0, 0, 100, 100), [anim("fillColor", RED, BLUE)])]),
    ("contents changing picture (discrete)", 0,
     [image(60, 50, 120, 80, "a.png", anims=[anim("contents", "a.png", "b.png")])]),
]

# Scenes whose edges differ by design (the pixels off the edges agree
# within 16: a soft edge below the rule's contrast counts as off them).
EDGES_BY_DESIGN = {
    "nested masks: a shape-masked group holding a gradient-masked layer":
        "Chromium turns the group's mask as a picture rastered unturned and resampled (its edge a pixel softer); "
        "ours fills the mask's path where it lands",
}

IMAGES = {"a.png": [((0, 0, 60, 40), (200, 30, 30)), ((30, 0, 60, 20), (30, 30, 200)), ((0, 20, 30, 40), (30, 160, 30))],
          "b.png": [((0, 0, 60, 40), (240, 200, 20)), ((0, 0, 30, 20), (20, 20, 20))]}


def write_images(work):
    for name, blocks in IMAGES.items():
        picture = Image.new("RGB", (60, 40))
        for (x0, y0, x1, y1), colour in blocks:
            picture.paste(colour, (x0, y0, x1, y1))
        picture.save(os.path.join(work, name))


def path_text(path, sep):
    return sep.join(sep.join([op[0]] + ["%.6g" % v for v in op[1:]]) for op in path)


def value_text(key, v, work):
    if key == "transform":
        return matrix_text(v)
    if key == "contents":
        return "image:" + os.path.join(work, v)
    if key == "path":
        return "path:" + path_text(v, ",")
    if key == "bounds":
        return "rect:" + ",".join("%.9g" % x for x in v)
    if isinstance(v, (tuple, list)):
        return ",".join("%.9g" % x for x in v)
    return repr(float(v))


def timing_text(a):
    return " ".join([repr(a["duration"]), repr(a["begin"]), repr(float(a["repeat"])), "1" if a["reverse"] else "0",
                     a["fill"], a["easing"], "1" if a["additive"] else "0"])


def anim_text(a, work):
    if a["type"] == "basic":
        return " ".join(["anim", a["key"], value_text(a["key"], a["from"], work),
                         value_text(a["key"], a["to"], work), timing_text(a)])
    values = ("path:" + path_text(a["path"], ",") if a["path"] else
              ";".join(value_text(a["key"], v, work) for v in a["values"]))
    times = ";".join(repr(float(t)) for t in a["times"]) if a["times"] else "-"
    easings = ";".join(a["easings"]) if a["easings"] else "-"
    return " ".join(["keyanim", a["key"], a["mode"], values, times, easings, timing_text(a)])


def layer_text(layer, work, lines):
    x, y, w, h = layer["rect"]
    kind = layer["kind"]
    if kind == "box":
        lines.append("box %g %g %g %g %g %g %g %g %d" % (x, y, w, h, *layer["colour"], 1 if layer["sided"] else 0))
    elif kind == "image":
        lines.append("image %g %g %g %g %s %d" % (x, y, w, h, os.path.join(work, layer["file"]),
                                                  1 if layer["sided"] else 0))
    elif kind == "shape":
        lines.append("shape %g %g %g %g %g %g %g %g %s" % (x, y, w, h, *layer["colour"],
                                                           path_text(layer["path"], ",")))
    else:
        lines.append("group %g %g %g %g" % (x, y, w, h))
        for child in layer["children"]:
            layer_text(child, work, lines)
        lines.append("end")
    lines.extend(anim_text(a, work) for a in layer["anims"])
    mask = layer["mask"]
    if mask:
        if mask["kind"] == "gradient":
            lines.append("mask gradient %g %g %g %g %g %g" % (*mask["start"], *mask["end"], *mask["alphas"]))
        else:
            lines.append("mask shape " + path_text(mask["path"], ","))
        lines.extend(anim_text(a, work) for a in mask["anims"])


def scene_text(stage, layers, work):
    lines = ["stage %g" % stage]
    for layer in layers:
        layer_text(layer, work, lines)
    return "\n".join(lines) + "\n"


def rgba(c):
    return "rgba(%d,%d,%d,%g)" % (round(c[0] * 255), round(c[1] * 255), round(c[2] * 255), c[3])


def css_frame(layer, key, v, additive):
    """The CSS properties a key path's value stands for on the layer's div
    (or, for "path" and "fillColor", on its SVG path)."""
    x, y, w, h = layer["rect"]
    if key == "opacity":
        return {"opacity": float(v)}
    if key == "transform":
        return {"transform": "matrix3d(" + matrix_text(v) + ")"}
    if key in ("transform.scale", "transform.scale.x", "transform.scale.y"):
        s = "%.9g" % v
        # The y scale goes into the transform property so that both
        # components can run at once (axis scales commute).
        if key == "transform.scale.y":
            return {"transform": "scaleY(%s)" % s}
        return {"scale": s if key == "transform.scale" else s + " 1"}
    if key == "transform.rotation.z":
        return {"rotate": "%.9grad" % v}
    if key == "transform.translation.x":
        return {"translate": "%.9gpx 0px" % v}
    if key == "transform.translation.y":
        return {"transform": "translateY(%.9gpx)" % v}
    if key == "position":
        # A move of the box from its model place (the page would snap a
        # left or top to whole pixels).
        if additive:
            return {"translate": "%.9gpx %.9gpx" % (v[0], v[1])}
        return {"translate": "%.9gpx %.9gpx" % (v[0] - x - w / 2, v[1] - y - h / 2)}
    if key == "bounds":
        return {"width": "%.9gpx" % v[2], "height": "%.9gpx" % v[3], "left": "%.9gpx" % (x + w / 2 - v[2] / 2),
                "top": "%.9gpx" % (y + h / 2 - v[3] / 2)}
    if key == "backgroundColor":
        return {"backgroundColor": rgba(v)}
    if key == "fillColor":
        return {"fill": rgba(v)}
    if key == "contents":
        return {"backgroundImage": "url(%s)" % v}
    if key == "path":
        return {"d": 'path("%s")' % path_text(v, " ")}
    raise KeyError(key)


def css_timing(a):
    timing = {"duration": a["duration"] * 1000, "delay": a["begin"] * 1000,
              "fill": {"none": "none"}.get(a["fill"], a["fill"]),
              "iterations": a["repeat"] * (2 if a["reverse"] else 1),
              "direction": "alternate" if a["reverse"] else "normal", "easing": css_easing(a["easing"])}
    if a["additive"]:
        timing["composite"] = "add"
    return timing


def css_animation(layer, a, target, mask_of=None):
    """(element id, key frames, timing, extra style for the element)."""
    key, style = a["key"], {}
    if mask_of is not None:
        # The mask layer's position moves the page's mask image.
        x, y, w, h = mask_of["rect"]
        frames = [{"maskPosition": "%.9gpx %.9gpx" % (v[0] - w / 2, v[1] - h / 2)} for v in (a["from"], a["to"])]
    elif a["type"] == "basic":
        frames = [css_frame(layer, key, a["from"], a["additive"]), css_frame(layer, key, a["to"], a["additive"])]
        if key == "contents" and not CHROMIUMS_OWN_PICTURES:
            # Pictures flip at the half (Chromium would cross-fade them).
            frames = [dict(frames[0], offset=0, easing="step-end"), dict(frames[1], offset=0.5, easing="step-end"),
                      dict(frames[1], offset=1)]
    elif a["mode"] == "paced":
        path = a["path"] or ([("M",) + tuple(a["values"][0])] + [("L",) + tuple(v) for v in a["values"][1:]])
        style = {"offset-path": "path('%s')" % path_text(path, " "), "offset-rotate": "0deg", "left": "0px",
                 "top": "0px"}
        frames = [{"offsetDistance": "0%"}, {"offsetDistance": "100%"}]
    else:
        n = len(a["values"])
        times = a["times"] or [i / (n - 1) for i in range(n)]
        frames = []
        for i, v in enumerate(a["values"]):
            frame = css_frame(layer, key, v, a["additive"])
            frame["offset"] = times[i]
            if a["mode"] == "discrete":
                frame["easing"] = "step-end"
            elif a["easings"] and i < len(a["easings"]):
                frame["easing"] = css_easing(a["easings"][i])
            frames.append(frame)
    element = target + ("p" if key in ("path", "fillColor") else "")
    return element, frames, css_timing(a), style


def layer_html(layer, ident, t, scripts):
    x, y, w, h = layer["rect"]
    style = {"position": "absolute", "left": f"{x}px", "top": f"{y}px", "width": f"{w}px", "height": f"{h}px"}
    inner = ""
    if layer["kind"] == "box":
        style["background"] = rgba(layer["colour"])
    elif layer["kind"] == "image":
        style.update({"background-image": "url(%s)" % layer["file"], "background-size": "100% 100%"})
    elif layer["kind"] == "shape":
        inner = (f"<svg style='position:absolute;left:0;top:0;overflow:visible' width='{w}' height='{h}'>"
                 f"<path id='{ident}p' d='{path_text(layer['path'], ' ')}' fill='{rgba(layer['colour'])}'/></svg>")
    else:
        inner = "".join(layer_html(child, f"{ident}c{i}", t, scripts) for i, child in enumerate(layer["children"]))
    if layer.get("sided") is False:
        style["backface-visibility"] = "hidden"
    animations = [css_animation(layer, a, ident) for a in layer["anims"]]
    mask = layer["mask"]
    if mask:
        if mask["kind"] == "gradient":
            (sx, sy), (ex, ey) = mask["start"], mask["end"]
            direction = {(0, 1): "to bottom", (1, 0): "to right", (0, -1): "to top", (-1, 0): "to left"}[
                (round(ex - sx), round(ey - sy))]
            a0, a1 = mask["alphas"]
            image_css = f"linear-gradient({direction}, rgba(0,0,0,{a0}), rgba(0,0,0,{a1}))"
        else:
            svg = (f"<svg xmlns='http://www.w3.org/2000/svg' width='{w}' height='{h}'>"
                   f"<path d='{path_text(mask['path'], ' ')}'/></svg>")
            image_css = "url('data:image/svg+xml," + urllib.parse.quote(svg) + "')"
        style.update({"mask-image": image_css, "mask-size": f"{w}px {h}px", "mask-repeat": "no-repeat",
                      "mask-position": "0px 0px"})
        animations += [css_animation(layer, a, ident, mask_of=layer) for a in mask["anims"]]
    for element, frames, timing, extra in animations:
        style.update(extra)
        scripts.append(f"{{const x=document.getElementById({element!r}).animate({json.dumps(frames)},"
                       f"{json.dumps(timing)});x.pause();x.currentTime={t * 1000};}}")
    css = ";".join(f"{k}:{v}" for k, v in style.items())
    return f"<div id='{ident}' style=\"{css}\">{inner}</div>"


# Set while the page shows Chromium's own change of picture (a cross-fade).
CHROMIUMS_OWN_PICTURES = False


def screenshot(html_text, work, name, width):
    html = os.path.join(work, name + ".html")
    with open(html, "w") as f:
        f.write(html_text)
    shot = os.path.join(work, name + ".png")
    subprocess.run(["chromium-headless-shell", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--user-data-dir=" + os.path.join(work, "profile"), f"--window-size={width},{HEIGHT}",
                    "--screenshot=" + shot, "file://" + html], capture_output=True, timeout=60)
    if not os.path.exists(shot):
        fail(f"{name}: Chromium wrote no screenshot")
    return over_white(shot)


def by_design_values(work):
    """The decided semantics against Chromium's own, side by side: the
    middle pixel of the picture-changing scene's top-left block, ours
    (discrete, the first picture until the half) and Chromium's
    (a cross-fade)."""
    global CHROMIUMS_OWN_PICTURES
    name, stage, layers = next(scene for scene in SCENES if scene[0].startswith("contents"))
    times = [0.25, 0.75]
    CHROMIUMS_OWN_PICTURES = True
    try:
        theirs = screenshot(page(stage, layers, times), work, "by-design", WIDTH * len(times))
    finally:
        CHROMIUMS_OWN_PICTURES = False
    run = subprocess.run([DEMO, "--render", str(WIDTH), str(HEIGHT), ",".join(map(str, times)),
                          os.path.join(work, "by-design-ours.png")],
                         input=scene_text(stage, layers, work), capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"{name}: " + run.stderr.strip())
    x, y, w, h = layers[0]["rect"]
    px, py = int(x + w / 4), int(y + h / 4)
    for k, t in enumerate(times):
        ours = over_white(os.path.join(work, f"by-design-ours-{k}.png"))[py, px]
        chromium = theirs[py, px + k * WIDTH]
        print(f"by design: {name} at t={t}: ours {tuple(int(v) for v in ours)}, "
              f"Chromium {tuple(int(v) for v in chromium)}")


def page(stage, layers, times):
    """The scene at each time, side by side."""
    panels, scripts = [], []
    persp = f"perspective:{stage}px;" if stage else ""
    for k, t in enumerate(times):
        body = "".join(layer_html(layer, f"t{k}l{i}", t, scripts) for i, layer in enumerate(layers))
        panels.append(f"<div style='position:absolute;left:{k * WIDTH}px;top:0;width:{WIDTH}px;height:{HEIGHT}px;"
                      f"overflow:hidden;{persp}'>{body}</div>")
    return ("<!DOCTYPE html><html><body style='margin:0;background:white;overflow:hidden'>"
            + "".join(panels) + "<script>" + "".join(scripts) + "</script></body></html>")


def over_white(path):
    image = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(white, image).convert("RGB")).astype(np.int16)


def neighbourhoods(image):
    padded = np.pad(image, ((1, 1), (1, 1), (0, 0)), mode="edge")
    h, w = image.shape[:2]
    return [padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dy in (-1, 0, 1) for dx in (-1, 0, 1)]


def channel_distance(x, y):
    """The largest of the three channels' differences, per pixel."""
    d = np.abs(x - y)
    return np.maximum(np.maximum(d[..., 0], d[..., 1]), d[..., 2])


class Comparison:
    """The edge-pixel rule's measures of two pictures, computed once so the
    rule can be counted at several tolerances: the edge mask, each pixel's
    difference, and each pixel's nearest match in the other's 3 x 3
    neighbourhood. A pixel equal in both passes at every tolerance (it
    matches itself), so the measures are taken at the differing pixels
    only."""

    def __init__(self, a, b):
        a, b = np.asarray(a, dtype=np.int16), np.asarray(b, dtype=np.int16)
        flat = channel_distance(a, b)
        ys, xs = np.nonzero(flat)
        self.flat = flat[ys, xs]
        self.edge = np.zeros(len(ys), dtype=bool)
        self.a_near = np.full(len(ys), 32767, dtype=np.int16)
        self.b_near = np.full(len(ys), 32767, dtype=np.int16)
        if not len(ys):
            return
        if len(ys) * 4 > flat.size:
            # Most pixels differ: whole-picture slices cost less than gathers.
            edge = np.zeros(flat.shape, dtype=bool)
            a_near = np.full(flat.shape, 32767, dtype=np.int16)
            b_near = np.full(flat.shape, 32767, dtype=np.int16)
            for n_a, n_b in zip(neighbourhoods(a), neighbourhoods(b)):
                edge |= channel_distance(n_a, a) > 32
                edge |= channel_distance(n_b, b) > 32
                np.minimum(a_near, channel_distance(n_b, a), out=a_near)
                np.minimum(b_near, channel_distance(n_a, b), out=b_near)
            self.edge, self.a_near, self.b_near = edge[ys, xs], a_near[ys, xs], b_near[ys, xs]
            return
        pad = ((1, 1), (1, 1), (0, 0))
        padded_a, padded_b = np.pad(a, pad, mode="edge"), np.pad(b, pad, mode="edge")
        at_a, at_b = a[ys, xs], b[ys, xs]
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                n_a, n_b = padded_a[ys + 1 + dy, xs + 1 + dx], padded_b[ys + 1 + dy, xs + 1 + dx]
                self.edge |= channel_distance(n_a, at_a) > 32
                self.edge |= channel_distance(n_b, at_b) > 32
                np.minimum(self.a_near, channel_distance(n_b, at_a), out=self.a_near)
                np.minimum(self.b_near, channel_distance(n_a, at_b), out=self.b_near)

    def count(self, edge_tolerance=24, edges=True, flat_tolerance=8):
        flat_bad = int((~self.edge & (self.flat > flat_tolerance)).sum())
        if not edges:
            return flat_bad
        ok = (self.a_near <= edge_tolerance) & (self.b_near <= edge_tolerance)
        return flat_bad + int((self.edge & ~ok).sum())


def compare(a, b, edge_tolerance=24, edges=True, flat_tolerance=8):
    """Pixels breaking the rule (with those tolerances; without edges, only
    the pixels off the edges)."""
    return Comparison(a, b).count(edge_tolerance, edges, flat_tolerance)


def main():
    if not os.access(DEMO, os.X_OK):
        print("SKIP: the ui_animation_demo program is not built")
        sys.exit(77)
    passing = total = 0
    failed, aa, designed = [], [], []
    keep = os.environ.get("KELMO_KEEP_FRAMES")
    only = os.environ.get("KELMO_SCENE")
    with tempfile.TemporaryDirectory() as work:
        write_images(work)
        for index, (name, stage, layers) in enumerate(SCENES):
            if only is not None and int(only) != index:
                continue
            theirs_strip = screenshot(page(stage, layers, TIMES), work, f"scene-{index}", WIDTH * len(TIMES))
            run = subprocess.run([DEMO, "--render", str(WIDTH), str(HEIGHT), ",".join(map(str, TIMES)),
                                  os.path.join(work, f"ours-{index}.png")],
                                 input=scene_text(stage, layers, work), capture_output=True, text=True)
            if run.returncode != 0:
                fail(f"{name}: " + run.stderr.strip())
            for k, t in enumerate(TIMES):
                total += 1
                ours = os.path.join(work, f"ours-{index}-{k}.png")
                a, b = over_white(ours), theirs_strip[:, k * WIDTH:(k + 1) * WIDTH]
                measures = Comparison(a, b)
                bad = measures.count()
                ok = bad == 0
                passing += ok
                # Frames off only in how their edges are antialiased (edge
                # pixels within twice the rule's tolerance) are listed, not
                # failed; any other difference fails.
                aa_only = not ok and measures.count(48) == 0
                by_design = not ok and not aa_only and name in EDGES_BY_DESIGN and measures.count(edges=False, flat_tolerance=16) == 0
                if aa_only:
                    aa.append(f"{name} at t={t}")
                elif by_design:
                    designed.append(f"{name} at t={t}")
                elif not ok:
                    failed.append(f"{name} at t={t}")
                print(f"{'ok  ' if ok else ('aa  ' if aa_only else 'edge' if by_design else 'DIFF')} {index:2d} "
                      f"{name} at t={t}: "
                      f"{bad} pixels off")
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    Image.fromarray(np.concatenate([a, b], axis=0).astype(np.uint8)).save(
                        os.path.join(keep, f"scene-{index:02d}-t{t}.png"))
    print(f"{passing}/{total} frames of {len(SCENES)} scenes agree by the rule; {len(aa)} differ only in edge "
          f"antialiasing; {len(designed)} differ at their edges by design; {len(failed)} differ")
    for name, reason in EDGES_BY_DESIGN.items():
        print(f"by design: {name}: {reason}")
    if only is None:
        with tempfile.TemporaryDirectory() as work:
            write_images(work)
            by_design_values(work)
    if failed:
        fail("frames differ from Chromium's: " + ", ".join(failed))


if __name__ == "__main__":
    main()
