"""Fade, grow, spin, faded zoom, expand, grow and turn, transparency,
motion-path, spinner, pinwheel, zoom (In, Out, In and Out Slightly), swivel,
float up and down, revolve, curve up, rise, credits, float, fill and object
colour, darken, lighten, desaturate, the hue turns (against Python's
colorsys) and colour pulse builds, teeter, pulse and blink (their
return, peak and hidden half among the frames), bounce (the table's curves),
boomerang, spiral (its quadratic pieces in float arithmetic), the fade,
zoom, spinner, curve (down), spiral, sink, revolve, float, credits, bounce,
boomerang, faded zoom, expand, grow and turn, pinwheel, float up and swivel
exits, the faded swivel, grow to half, a full turn either way, the
transparency's amounts (75 %, 25 % and nothing shown), the zoom's centre and
bottom choices and its other exits (In, both Slightly, centre, bottom), the
line colour (and fill colour and darken on a rectangle with an outline), the
random bars (rows of one opacity each, more of them shown frame by frame),
and one of every class repeated twice, on one-object slides (a rectangle,
a picture, a text box; PPTX over `kelmo edit --new`, one `kelmo play
--each-slide` run), the teeter and the swivel repeated at their own key
times past the first run, and one of every class on 1024 x 768 slides on
each object it takes, against references computed here: the object
at rest faded, scaled, turned about its centre and moved by the effects'
formulas with numpy and PIL. Pixels within 3 of a strong change of the
reference are left out (edge-pixel rule); the rest agree within 12
levels. Usage: emphasis_builds_numpy.py KELMO WORKDIR."""

import os
import subprocess
import sys

import colorsys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import masked_builds_deck as deck  # noqa: E402

deck.MARGIN = 150
W, H = 200, 100
SLIDE = (W + 2 * deck.MARGIN, H + 2 * deck.MARGIN)
TIMES = [0, 0.25, 0.5, 0.75]
KINDS = ["fade", "grow", "spin", "fadedzoom", "expand", "growturn", "transparency", "path", "spinner", "pinwheel",
         "zoom", "swivel", "zoomout", "zoominslightly", "zoomoutslightly", "fade2", "spinner2", "zoom2", "floatup",
         "floatdown", "revolve", "curveup", "rise", "credits", "float", "fillcolor", "darken", "lighten",
         "desaturate", "fadeexit", "zoomexit", "spinnerexit", "teeter", "pulse", "blink", "bounce", "boomerang",
         "curvedown", "spiral", "spiralexit", "complementary", "complementary2", "contrasting", "objectcolor",
         "colorpulse", "sink", "revolveexit", "floatexit", "creditsexit", "bounceexit", "boomerangexit",
         "fadedzoomexit", "expandexit", "growturnexit", "pinwheelexit", "floatupexit", "fadedswivel", "swivelexit",
         "grow50", "spinfull", "spinback", "transparency25", "transparency75", "transparency100", "zoomcenter",
         "zoombottom", "zoomexitin", "zoomexitinslightly", "zoomexitoutslightly", "zoomexitcenter", "zoomexitbottom",
         "linecolor", "randombars", "bounce2", "pulse2", "darken2", "path2"]
OBJECTS = ("rectangle", "picture", "text")
# A rectangle with a solid fill and a thick outline: the colour effects'
# stroke.
OUTLINED = "outlined"
LINE = (0x20, 0x40, 0xA0)
LINE_EMU = 101600
# The zoom's menu choices by the file's subtype: Out (2 to 1), In Slightly
# and Out Slightly (both 0.5 to 1, the slightly step coming last).
SUBTYPES = {"zoomout": 32, "zoominslightly": 272, "zoomoutslightly": 288, "zoomcenter": 528, "zoombottom": 36,
            "zoomexitin": 16, "zoomexitinslightly": 272, "zoomexitoutslightly": 288, "zoomexitcenter": 528,
            "zoomexitbottom": 36}
# The zoom's scale away from the object (its start, or an exit's end) and
# the move: the centre choice starts at the slide's centre (where these
# objects stand), the bottom one a slide's height below (an exit: to as far
# above the slide as its centre lies inside it).
ZOOM_SCALE = {"zoomout": 2, "zoominslightly": 0.5, "zoomoutslightly": 0.5, "zoomcenter": 0, "zoombottom": 2,
              "zoomexitin": 0, "zoomexitinslightly": 0.5, "zoomexitoutslightly": 0.5, "zoomexitcenter": 0,
              "zoomexitbottom": 2}
# Kinds run twice (repeatCount 2000) at 0.4 s a run: the frames fall at
# 0.625, 0.25 of the second run and 0.875 of it, then at rest. One of every
# class (its entrance where it has one).
TWICE = ("fade", "spinner", "zoom", "bounce", "pulse", "darken", "path", "grow", "spin", "fadedzoom", "expand",
         "growturn", "transparency", "pinwheel", "swivel", "fadedswivel", "floatup", "revolve", "curveup", "rise",
         "credits", "float", "fillcolor", "lighten", "desaturate", "teeter", "blink", "boomerang", "spiral",
         "complementary", "complementary2", "contrasting", "objectcolor", "colorpulse", "linecolor", "randombars")
# "complementary2" names the second complementary class.
REPEATED = {k + ("x2" if k == "complementary" else "2"): k for k in TWICE}
RUN = 0.4
# Twice-run teeter and swivel timed so that frames past their first run land
# on their own key times, from 0.31 s every 0.04 s: the swivel's pass ends
# (a 0.3 s run: passes of 0.12 s from 0.05 s in, 2.25 of them) at 0.31 and
# 0.43 s (not its wrap at 0.49 s, a step either side of which float
# rounding decides), the teeter's turns (a 0.2 s run, each way a run, from a
# quarter in) at 0.35, 0.55 and 0.75 s; the fade twice (0.8 s) gives the
# rests.
REPEATED.update({"teeterkeys": "teeter", "swivelkeys": "swivel"})
RUNS = {"teeterkeys": 0.2, "swivelkeys": 0.3}
KEY_KINDS = ["fade2", "teeterkeys", "swivelkeys"]
KEY_FRAMES = (0.31, 0.99, 0.04)
KINDS += [k for k in REPEATED if k not in KINDS and k not in RUNS]


def run_of(kind):
    return RUNS.get(kind, RUN)
# Exits: the entrance's legs from their end to their start, on the same
# timing curves.
EXITS = {"fadeexit": "fade", "zoomexit": "zoom", "spinnerexit": "spinner", "curvedown": "curveup",
         "spiralexit": "spiral", "sink": "rise", "revolveexit": "revolve", "floatexit": "float",
         "creditsexit": "credits", "bounceexit": "bounce", "boomerangexit": "boomerang",
         "fadedzoomexit": "fadedzoom", "expandexit": "expand", "growturnexit": "growturn",
         "pinwheelexit": "pinwheel", "floatupexit": "floatup", "swivelexit": "swivel", "zoomexitin": "zoom",
         "zoomexitinslightly": "zoom", "zoomexitoutslightly": "zoom", "zoomexitcenter": "zoom",
         "zoomexitbottom": "zoom"}
# The bounce's curves: end point, then the two control points, in the
# frame's sizes from its corner one frame up and left of its place.
BOUNCE_START = (0.08177, 0.06366)
BOUNCE = [((0.18871, 0.00000), (0.10035, 0.03171), (0.16615, 0.00000)),
          ((0.48420, 0.99977), (0.33455, 0.00000), (0.48420, 0.49977)),
          ((0.62969, 0.49977), (0.48420, 0.74699), (0.55903, 0.49977)),
          ((0.77500, 0.99977), (0.70417, 0.49977), (0.77500, 0.75162)),
          ((0.85035, 0.74699), (0.77500, 0.87523), (0.81285, 0.74699)),
          ((0.92517, 0.99977), (0.88785, 0.74699), (0.92517, 0.87106)),
          ((0.96267, 0.87523), (0.92517, 0.93472), (0.94375, 0.87523)),
          ((0.99965, 0.99977), (0.98125, 0.87523), (0.99965, 0.93912))]
# A frame's margin round its object (points).
FRAME_MARGIN = 18
# The teeter's turn either way (radians).
TEETER = 0.06283186
# The fill colour's change, from the shape's own fill to the colour the
# file names (kept after the run).
FILL_TO = (0xC0, 0, 0)
# Classes whose colours are a shape's fill: not played on the picture.
SHAPES_ONLY = ("fillcolor", "darken", "lighten", "desaturate", "complementary", "complementary2", "contrasting",
               "objectcolor", "colorpulse")
# Each colour class's target from the shape's own fill (channels in 0-255).
TARGETS = {"fillcolor": lambda own: np.array(FILL_TO, np.float64), "darken": lambda own: own * 0.5,
           "lighten": lambda own: own + 0.75 * (255 - own), "desaturate": lambda own: np.full(3, own.mean())}


def turned(own, degrees):
    """The colour with its hue turned (Python's colorsys: H, L, S)."""
    h, lightness, saturation = colorsys.rgb_to_hls(*(own / 255))
    return np.array(colorsys.hls_to_rgb((h + degrees / 360) % 1.0, lightness, saturation)) * 255


TARGETS.update({"complementary": lambda own: turned(own, 125), "complementary2": lambda own: turned(own, 245),
                "contrasting": lambda own: turned(own, 180), "objectcolor": TARGETS["fillcolor"],
                "colorpulse": lambda own: np.full(3, 255.0), "linecolor": TARGETS["fillcolor"]})
# The classes whose change reaches the outline too (the line colour's
# alone), and those that leave the fill.
STROKED = ("darken", "lighten", "desaturate", "complementary", "complementary2", "contrasting", "linecolor")
UNFILLED = ("linecolor",)
# How far each colour change is at t: the pulse goes to white in half the
# run and back.
MIX = {"colorpulse": lambda t: 2 * t if t < 0.5 else 2 - 2 * t}
# The colour changes that keep the file's colour after the run.
KEPT = ("fillcolor", "objectcolor", "linecolor")
# The emphasis amounts the file gives: scale, turn (radians) and opacity.
GROW = {"grow": 1.5, "grow50": 0.5}
SPIN = {"spin": 0.5 * np.pi, "spinfull": 2 * np.pi, "spinback": -2 * np.pi}
SEEN = {"transparency": 0.5, "transparency25": 0.75, "transparency75": 0.25, "transparency100": 0.0}
# A slide at rest, then each effect on a rectangle, a picture and a text box.
SLIDES = [("rectangle", W, H, None)] + [(o, W, H, k) for k in KINDS for o in OBJECTS]
# The same on 1024 x 768 slides: the object fills all but the margin.
BIG = (1024, 768)
BIG_KINDS = ["fade", "spin", "growturn", "path"]
# One of every other class (and the exits built apart) at that size, on the
# picture alone (its bands show a scale, turn or move), the colour classes
# on the outlined rectangle.
BIG_ONE = ["zoom", "swivel", "fadedswivel", "spinner", "pinwheel", "fadedzoom", "expand", "randombars", "floatup",
           "rise", "spiral", "spiralexit", "revolve", "curveup", "boomerang", "bounce", "bounceexit", "credits", "float",
           "grow50", "transparency75", "teeter", "pulse", "blink", "darken", "complementary", "fillcolor",
           "objectcolor", "linecolor", "colorpulse"]
# The path's end, in slide sizes.
PATH_END = (0.25, 0.2)


def behaviour(kind):
    target = '<p:tgtEl><p:spTgt spid="2"/></p:tgtEl>'
    if kind in REPEATED:
        return behaviour(REPEATED[kind]).replace('dur="1000"', 'dur="%d"' % round(run_of(kind) * 1000))
    if kind in EXITS:
        # Hidden at the end rather than shown at the start.
        return (behaviour(EXITS[kind]).replace('transition="in"', 'transition="out"')
                .replace('"visible"', '"hidden"').replace('<p:cond delay="0"/>', '<p:cond delay="999"/>'))
    if kind in TARGETS:
        return ('<p:animClr clrSpc="rgb"><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s<p:attrNameLst>'
                '<p:attrName>%s</p:attrName></p:attrNameLst></p:cBhvr><p:to><a:srgbClr val="C00000"/></p:to>'
                '</p:animClr>' % (target, "stroke.color" if kind == "linecolor" else "fillcolor"))
    if kind == "randombars":
        return ('<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>'
                '</p:cTn>%s<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
                '<p:to><p:strVal val="visible"/></p:to></p:set><p:animEffect transition="in" '
                'filter="randombar(horizontal)"><p:cBhvr><p:cTn id="7" dur="1000"/>%s</p:cBhvr></p:animEffect>'
                % (target, target))
    if kind in ("bounce", "boomerang", "spiral", "zoom", "swivel", "floatup", "floatdown", "revolve", "curveup", "rise", "credits", "float") or kind in SUBTYPES:
        return ('<p:set><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s<p:attrNameLst><p:attrName>'
                'style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal val="visible"/></p:to>'
                '</p:set>' % target)
    if kind in ("fade", "fadedzoom", "expand", "growturn", "spinner", "pinwheel", "fadedswivel"):
        return ('<p:set><p:cBhvr><p:cTn id="6" dur="1" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst>'
                '</p:cTn>%s<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr>'
                '<p:to><p:strVal val="visible"/></p:to></p:set><p:animEffect transition="in" filter="fade">'
                '<p:cBhvr><p:cTn id="7" dur="1000"/>%s</p:cBhvr></p:animEffect>' % (target, target))
    if kind in GROW:
        return ('<p:animScale><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s</p:cBhvr>'
                '<p:by x="%d" y="%d"/></p:animScale>' % (target, GROW[kind] * 100000, GROW[kind] * 100000))
    if kind in SEEN:
        return ('<p:animEffect filter="image" prLst="opacity: %g"><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>'
                '%s</p:cBhvr></p:animEffect>' % (SEEN[kind], target))
    if kind == "path":
        return ('<p:animMotion origin="layout" path="M 0 0 L %g %g E" pathEditMode="relative"><p:cBhvr>'
                '<p:cTn id="6" dur="1000" fill="hold"/>%s<p:attrNameLst><p:attrName>ppt_x</p:attrName>'
                '<p:attrName>ppt_y</p:attrName></p:attrNameLst></p:cBhvr></p:animMotion>' % (PATH_END + (target,)))
    return ('<p:animRot by="%d"><p:cBhvr><p:cTn id="6" dur="1000" fill="hold"/>%s<p:attrNameLst>'
            '<p:attrName>r</p:attrName></p:attrNameLst></p:cBhvr></p:animRot>'
            % (round(np.degrees(SPIN.get(kind, 0.5 * np.pi)) * 60000), target))


def timing_xml(build):
    kind = build
    presets = {"fade": (10, "entr"), "grow": (6, "emph"), "spin": (8, "emph"), "grow50": (6, "emph"),
               "spinfull": (8, "emph"), "spinback": (8, "emph"), "transparency25": (9, "emph"),
               "transparency75": (9, "emph"), "transparency100": (9, "emph"), "linecolor": (7, "emph"),
               "randombars": (14, "entr"), "fadedzoom": (53, "entr"),
               "expand": (55, "entr"), "growturn": (31, "entr"), "transparency": (9, "emph"),
               "path": (0, "path"), "spinner": (49, "entr"), "pinwheel": (35, "entr"), "zoom": (23, "entr"),
               "swivel": (19, "entr"), "fadedswivel": (45, "entr"), "floatup": (42, "entr"), "floatdown": (47, "entr"), "revolve": (43, "entr"), "curveup": (52, "entr"), "rise": (37, "entr"), "credits": (28, "entr"), "float": (30, "entr"), "darken": (24, "emph"), "lighten": (30, "emph"),
               "desaturate": (25, "emph"), "complementary": (21, "emph"), "complementary2": (22, "emph"),
               "contrasting": (23, "emph"), "objectcolor": (19, "emph"), "colorpulse": (27, "emph"),
               "fillcolor": (1, "emph"), "bounce": (26, "entr"), "boomerang": (25, "entr"), "spiral": (15, "entr"),
               "teeter": (32, "emph"), "pulse": (26, "emph"), "blink": (35, "emph")}
    preset, klass = presets[REPEATED.get(kind, EXITS.get(kind, "zoom" if kind in SUBTYPES else kind))]
    if kind in EXITS:
        klass = "exit"
    extra = ' presetSubtype="%d"' % SUBTYPES[kind] if kind in SUBTYPES else ""
    if kind == "randombars":
        extra = ' presetSubtype="10"'

    if kind in REPEATED:
        extra += ' repeatCount="2000"'
    return ('<p:timing><p:tnLst><p:par><p:cTn id="1" dur="indefinite" restart="never" nodeType="tmRoot"><p:childTnLst>'
            '<p:seq concurrent="1" nextAc="seek"><p:cTn id="2" dur="indefinite" nodeType="mainSeq"><p:childTnLst>'
            '<p:par><p:cTn id="3" fill="hold"><p:stCondLst><p:cond delay="indefinite"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="4" fill="hold"><p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>'
            '<p:par><p:cTn id="5" presetID="%d" presetClass="%s"%s fill="hold" nodeType="clickEffect">'
            '<p:stCondLst><p:cond delay="0"/></p:stCondLst><p:childTnLst>%s</p:childTnLst></p:cTn></p:par>'
            '</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn>'
            '<p:prevCondLst><p:cond evt="onPrev" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst>'
            '<p:nextCondLst><p:cond evt="onNext" delay="0"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst>'
            '</p:seq></p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>' % (preset, klass, extra, behaviour(kind)))


deck.timing_xml = timing_xml
plain_shape_xml = deck.shape_xml


def shape_xml(kind, w, h):
    if kind != OUTLINED:
        return plain_shape_xml(kind, w, h)
    return plain_shape_xml("rectangle", w, h).replace('val="FFFFFF"', 'val="70B050"').replace(
        '<a:ln><a:noFill/></a:ln>', '<a:ln w="%d"><a:solidFill><a:srgbClr val="%02X%02X%02X"/></a:solidFill></a:ln>'
        % ((LINE_EMU,) + LINE))


deck.shape_xml = shape_xml


def placed(rest, sx, sy, angle, dx=0.0, dy=0.0):
    """The rest picture scaled by (sx, sy) and turned by angle (radians,
    clockwise on the screen) about the slide's centre, then moved."""
    if sx == 0 or sy == 0:
        return np.zeros(rest.shape, np.float64)
    cx, cy = SLIDE[0] / 2, SLIDE[1] / 2
    c, s = np.cos(angle), np.sin(angle)
    # Output (x, y) samples the rest at centre + S^-1 R(-angle) (p - centre - d).
    a, b, d, e = c / sx, s / sx, -s / sy, c / sy
    ox, oy = cx + dx, cy + dy
    m = (a, b, cx - a * ox - b * oy, d, e, cy - d * ox - e * oy)
    picture = Image.fromarray(rest)
    return np.asarray(picture.transform(picture.size, Image.AFFINE, m, Image.BILINEAR), np.float64)


def eased(t, x1, x2):
    """The timing curve with control points (x1, 0), (x2, 1) at time t,
    its parameter found by bisection."""
    lo, hi = 0.0, 1.0
    for _ in range(60):
        s = (lo + hi) / 2
        x = 3 * (1 - s) ** 2 * s * x1 + 3 * (1 - s) * s * s * x2 + s ** 3
        lo, hi = (s, hi) if x < t else (lo, s)
    s = (lo + hi) / 2
    return 3 * (1 - s) * s * s + s ** 3


def bezier(t, x1, y1, x2, y2):
    """The timing curve with control points (x1, y1), (x2, y2) at time t."""
    lo, hi = 0.0, 1.0
    for _ in range(60):
        s = (lo + hi) / 2
        x = 3 * (1 - s) ** 2 * s * x1 + 3 * (1 - s) * s * s * x2 + s ** 3
        lo, hi = (s, hi) if x < t else (lo, s)
    s = (lo + hi) / 2
    return 3 * (1 - s) ** 2 * s * y1 + 3 * (1 - s) * s * s * y2 + s ** 3


def exit_reference(rest, kind, t):
    """The moving exits: each path from the object's place out, on its
    own timing."""
    w, h = SLIDE
    s = np.linspace(0, 1, 2001)[:, None]
    m = 1 - s
    if kind == "sink":
        # Down to the slide's bottom edge past a rise of 0.3 of the slide
        # first, fading out.
        y = h / 2
        pts = m ** 3 * np.array([0, 0]) + 3 * m * m * s * np.array([0, 0]) + 3 * m * s * s * np.array(
            [0, -0.3 * h]) + s ** 3 * np.array([0, h - y])
        dx, dy = along([pts], t)
        return placed(rest, 1, 1, 0, dx, dy) * (1 - t)
    if kind == "revolveexit":
        r = np.trunc(0.125 * h)
        a = -np.pi / 2 + np.pi * t
        return placed(rest, 1, 1, 0, r * np.cos(a), r + r * np.sin(a))
    if kind == "floatexit":
        # Out to 0.35 of the slide right and up, bowing left and below; a
        # quarter turn back and the fade on their own curve.
        up, cross = np.array([0.35 * w, -0.35 * h]), np.array([-0.35 * w, 0.35 * h])
        pts = 3 * m * s * s * cross + s ** 3 * up
        dx, dy = along([pts], t)
        v = bezier(t, 0.7, 0.0, 0.8, 1.0)
        return placed(rest, 1, 1, -np.pi / 2 * v, dx, dy) * (1 - v)
    if kind == "creditsexit":
        fh = object_height() + 2 * FRAME_MARGIN
        return placed(rest, 1, 1, 0, 0, -fh + t * (h + 2 * fh) - h / 2)
    if kind == "bounceexit":
        fw, fh = frame_size()
        at = lambda uv: np.array(uv) * (fw, fh)  # noqa: E731
        elements, start = [], at(BOUNCE_START)
        for end, c1, c2 in BOUNCE:
            elements.append(cubic(start, at(c1), at(c2), at(end)))
            start = at(end)
        dx, dy = along(elements, t)
        return placed(rest, 1, 1, 0, dx, dy)
    # The boomerang's way back out: a tenth below, then half the slide right
    # and a tenth up; its own turn and fade curves.
    far, low = np.array([0.5 * w, -0.1 * h]), np.array([0, 0.1 * h])
    dx, dy = along([low * s, low + (far - low) * s], t, [ease_out, ease_in])
    turn = bezier(t, 0.6, 0.0, 0.65, 0.0)
    v = 1 - bezier(t, 0.5, 0.0, 0.55, 0.0)
    sx = 1 - 0.9 * ease_out(2 * t if t < 0.5 else 2 - 2 * t)
    return placed(rest, sx, 1, -0.45 * np.pi * turn, dx, dy) * v


def pulse(t):
    """How far the pulse is to its peak at t (of the run)."""
    return eased(2 * t if t < 0.5 else 2 - 2 * t, 0.42, 0.58)


def ease_out(t):
    return eased(t, 0, 0.58)


def ease_in(t):
    return eased(t, 0.42, 1)


def frame_size():
    """The object's frame on the slide (its margin all round)."""
    return SLIDE[0] - 2 * deck.MARGIN + 2 * FRAME_MARGIN, object_height() + 2 * FRAME_MARGIN


def cubic(a, c1, c2, b):
    s = np.linspace(0, 1, 2001)[:, None]
    m = 1 - s
    return m ** 3 * a + 3 * m * m * s * c1 + 3 * m * s * s * c2 + s ** 3 * b


def along(elements, p, easings=None):
    """The place at p on a path of sampled elements: an even share of the
    time each (shaped by its easing), paced by arc length within it."""
    n = len(elements)
    k = min(n - 1, int(np.floor(p * n)))
    u = p * n - k
    if easings:
        u = easings[k](u)
    pts = elements[k]
    run = np.concatenate([[0], np.cumsum(np.hypot(*np.diff(pts, axis=0).T))])
    return tuple(np.interp(u * run[-1], run, pts[:, i]) for i in (0, 1))


def spiral(exit):
    """The spiral's quadratic pieces about the object's place, in float
    arithmetic like the effect's."""
    f32 = np.float32
    px, py = f32(SLIDE[0] / 2), f32(SLIDE[1] / 2)
    w = f32(frame_size()[0])
    aspect = f32(SLIDE[1]) / f32(SLIDE[0])
    r0 = px + w / f32(2)
    two_pi = f32(2 * np.pi)

    def f(t):
        r = r0 - r0 * t / two_pi
        return np.array([px + r * f32(np.cos(f32(np.pi) + t)), py + r * aspect * f32(np.sin(f32(np.pi) + t))],
                        np.float64)

    def piece(t0, t1):
        p0, p1 = f(t0), f(t1)
        d0, d1 = f(t0 + f32(0.001)) - p0, f(t1 + f32(0.001)) - p1
        cross = d1[0] * d0[1] - d1[1] * d0[0]
        sv = (d1[1] * (p0[0] - p1[0]) - d1[0] * (p0[1] - p1[1])) / cross
        c = p0 + sv * d0
        s = np.linspace(0, 1, 2001)[:, None]
        m = 1 - s
        return m * m * p0 + 2 * m * s * c + s * s * p1 - np.array([px, py], np.float64)

    step = f32(0.62831855)
    pieces = []
    if exit:
        t = f32(2 * np.pi) - step
        while t >= 0:
            pieces.append(piece(t + step, t))
            t = f32(t - step)
    else:
        t = f32(0)
        while t < 2 * np.pi:
            pieces.append(piece(t, t + step))
            t = f32(t + step)
    return pieces


def swivel_width(t, repeat=1):
    """The swivel's width factor: passes of 0.4 of the run from -1 to 1
    and back, eased in and out, started a sixth of the run in and wrapped
    round its span: repeat + 0.25 pairs of passes (the run once, 1.8 runs
    twice), at rest after it."""
    span = 0.8 * (repeat + 0.25)
    if t > span:
        return 1.0
    place = (t + 1 / 6) % span / 0.4
    leg = int(place)
    u = place - leg
    if leg % 2:
        u = 1 - u
    return -1 + 2 * eased(u, 0.42, 0.58)


def teeter_turn(t, repeat=1):
    """The teeter's turn at t runs: each way a run, repeat times there and
    back, from a quarter of a run in; none once ended."""
    if t > 2 * repeat:
        return 0.0
    u = (t + 0.25) % 2
    u = u if u <= 1 else 2 - u
    return -TEETER + 2 * TEETER * eased(u, 0.42, 0.58)


def object_height():
    """The object's height on the slide (all but the margin)."""
    return SLIDE[1] - 2 * deck.MARGIN


def phase(kind, t):
    """A repeated kind's place in its own run at t (1 once both ended)."""
    u = t / run_of(kind)
    return 1.0 if u >= 2 else u % 1.0


def reference(rest, kind, t):
    """The rest picture (H x W x 3, uint8) as the effect shows it at t, over
    the slide's black: opacities multiply."""
    cx, cy = SLIDE[0] / 2, SLIDE[1] / 2
    picture = Image.fromarray(rest)
    base = REPEATED.get(kind)
    if base in ("teeter", "swivel", "fadedswivel"):
        # Their own repeats: the teeter's and the swivel's spans, not runs.
        u = t / run_of(kind)
        if base == "teeter":
            return placed(rest, 1, 1, teeter_turn(u, 2))
        return placed(rest, swivel_width(u, 2), 1, 0) * opacity(kind, t)
    if kind in REPEATED:
        return reference(rest, REPEATED[kind], phase(kind, t))
    if kind in ZOOM_SCALE:
        # Linear scale from the choice's size (an exit: to it), and the
        # bottom choices' move.
        z = ZOOM_SCALE[kind]
        exit = kind in EXITS
        s = 1 + (z - 1) * (t if exit else 1 - t)
        dy = 0.0
        if kind == "zoombottom":
            dy = SLIDE[1] * (1 - t)
        elif kind == "zoomexitbottom":
            dy = -SLIDE[1] * t
        return placed(rest, s, s, 0, 0, dy)
    if kind in ("fadeexit", "fadedzoomexit", "expandexit", "growturnexit"):
        # Even curves: the entrance run backwards.
        return reference(rest, EXITS[kind], 1 - t)
    if kind == "pinwheelexit":
        # From -4 pi back to -pi evenly; scale and fade from 1 on the
        # entrance's ease-out.
        u = 1 - ease_out(t)
        return placed(rest, u, u, -4 * np.pi + 3 * np.pi * t) * u
    if kind == "floatupexit":
        return placed(rest, 1, 1, 0, 0, 0.1 * SLIDE[1] * t) * (1 - t)
    if kind == "fadedswivel":
        return placed(rest, swivel_width(t), 1, 0) * t
    if kind == "swivelexit":
        # Passes from 1 to -1 and back from the start of the run.
        place = t / 0.4
        leg = int(place)
        u = place - leg
        if leg % 2:
            u = 1 - u
        return placed(rest, 1 - 2 * eased(u, 0.42, 0.58), 1, 0)
    if kind == "zoomexit":
        # A file's zoom exit is the Out choice: its entrance (from twice
        # the size) run backwards.
        return reference(rest, "zoomout", 1 - t)
    if kind == "spinnerexit":
        u = 1 - ease_out(t)
        return placed(rest, u, u, 1.5 * np.pi * (1 - u)) * u
    if kind in ("sink", "revolveexit", "floatexit", "creditsexit", "bounceexit", "boomerangexit"):
        return exit_reference(rest, kind, t)
    if kind == "curvedown":
        # Down the curve's arc by the right, eased out, paced; growing to
        # twice the size and fading out on the same curve.
        r, u = 0.4 * SLIDE[1], ease_out(t)
        a = -np.pi / 2 + np.pi * u
        return placed(rest, 1 + u, 1 + u, 0, r * np.cos(a), r + r * np.sin(a)) * (1 - u)
    if kind == "bounce":
        # The table's eight curves, an even time each, paced within each.
        fw, fh = frame_size()
        o = np.array([-fw, -fh])
        at = lambda uv: o + np.array(uv) * (fw, fh)  # noqa: E731
        elements, start = [], at(BOUNCE_START)
        for end, c1, c2 in BOUNCE:
            elements.append(cubic(start, at(c1), at(c2), at(end)))
            start = at(end)
        dx, dy = along(elements, t)
        return placed(rest, 1, 1, 0, dx, dy)
    if kind == "boomerang":
        # In from half the slide right and a tenth up, by a tenth below:
        # two lines, eased out then in; a turn from -3/4 pi, the fade on
        # their own curve, and the width to a tenth and back.
        w, h = SLIDE
        far, low = np.array([0.5 * w, -0.1 * h]), np.array([0, 0.1 * h])
        s = np.linspace(0, 1, 2001)[:, None]
        elements = [far + (low - far) * s, low - low * s]
        dx, dy = along(elements, t, [ease_out, ease_in])
        v = bezier(t, 0.2, 1.0, 0.25, 1.0)
        sx = 1 - 0.9 * ease_out(2 * t if t < 0.5 else 2 - 2 * t)
        return placed(rest, sx, 1, -0.75 * np.pi * (1 - v), dx, dy) * v
    if kind in ("spiral", "spiralexit"):
        # Ten quadratic pieces (nine for the exit) of a turn in from the
        # slide's left edge, an even time each, eased out (in for the
        # exit), growing from 0.3 of the size (shrinking to it).
        exit = kind == "spiralexit"
        u = ease_in(t) if exit else ease_out(t)
        dx, dy = along(spiral(exit), u)
        scale = 1 - 0.7 * u if exit else 0.3 + 0.7 * u
        return placed(rest, scale, scale, 0, dx, dy)
    if kind == "teeter":
        # From one side to the other and back over two durations, eased in
        # and out each way, started a quarter of a duration in: the turn
        # goes back at 0.75.
        return placed(rest, 1, 1, teeter_turn(t))
    if kind == "pulse":
        # 5 % larger and 0.75 opaque at its peak (half the run), eased in
        # and out there and back.
        v = pulse(t)
        return placed(rest, 1 + 0.05 * v, 1 + 0.05 * v, 0) * (1 - 0.25 * v)
    if kind == "blink":
        return rest.astype(np.float64) * opacity(kind, t)
    if kind in ("floatup", "floatdown"):
        # A tenth of the slide's height below (up) or above (down), moved
        # and faded in evenly.
        d = 0.1 * SLIDE[1] * (1 - t) * (1 if kind == "floatup" else -1)
        return placed(rest, 1, 1, 0, 0, d) * t
    if kind in ("revolve", "curveup"):
        # Half a circle below the object, from its lowest point round by
        # the right up to the object's place, at an even pace along it
        # (the curve's pace eased out, and it shrinks from twice the size
        # and fades in alike).
        revolve = kind == "revolve"
        r = np.trunc(0.125 * SLIDE[1]) if revolve else 0.4 * SLIDE[1]
        u = t if revolve else ease_out(t)
        a = np.pi / 2 - np.pi * u
        s = 1 if revolve else 2 - u
        return placed(rest, s, s, 0, r * np.cos(a), r + r * np.sin(a)) * (1 if revolve else u)
    if kind == "rise":
        # Up from the slide's bottom edge along one cubic whose second
        # control point lies 0.3 of the slide above the object (it
        # overshoots and settles), at an even pace along it, fading in.
        h, y = SLIDE[1], SLIDE[1] / 2
        s = np.linspace(0, 1, 20001)
        m = 1 - s
        ys = m ** 3 * h + 3 * m * m * s * h + 3 * m * s * s * (y - 0.3 * h) + s ** 3 * y
        run = np.concatenate([[0], np.cumsum(np.abs(np.diff(ys)))])
        at = np.interp(t * run[-1], run, ys)
        return placed(rest, 1, 1, 0, 0, at - y) * t
    if kind == "credits":
        # An even roll from a frame's height below the slide to a frame's
        # height above it; a frame is the object with its margin of 18
        # points all round.
        h, hs, y = object_height() + 2 * 18, SLIDE[1], SLIDE[1] / 2
        at = (hs + h) - t * (hs + 2 * h)
        return placed(rest, 1, 1, 0, 0, at - y)
    if kind == "float":
        # One cubic from 0.35 of the slide right and up, bowing out to the
        # left and below, to the object's place, at an even pace along it;
        # a quarter turn back to upright and the fade on their own curve.
        a, b = 0.35 * SLIDE[0], 0.35 * SLIDE[1]
        s = np.linspace(0, 1, 20001)[:, None]
        m = 1 - s
        start, c2 = np.array([a, -b]), np.array([-a, b])
        pts = m ** 3 * start + 3 * m * m * s * start + 3 * m * s * s * c2
        run = np.concatenate([[0], np.cumsum(np.hypot(*np.diff(pts, axis=0).T))])
        dx, dy = (np.interp(t * run[-1], run, pts[:, i]) for i in (0, 1))
        v = bezier(t, 0.5, 1.0, 0.6, 1.0)
        return placed(rest, 1, 1, -np.pi / 2 * (1 - v), dx, dy) * v
    if kind in TARGETS:
        return filled(rest, MIX.get(kind, lambda u: u)(t), kind)
    if kind == "fade":
        return rest.astype(np.float64) * t
    if kind == "fadedzoom":
        return placed(rest, t, t, 0) * t
    if kind == "expand":
        return placed(rest, 0.5 + 0.5 * t, 1, 0) * t
    if kind == "growturn":
        return placed(rest, t, t, -1.5 * np.pi - 0.5 * np.pi * t) * t
    if kind == "spinner":
        # Turn, scale and fade all eased out.
        u = ease_out(t)
        return placed(rest, u, u, 1.5 * np.pi * (1 - u)) * u
    if kind == "pinwheel":
        # An even turn from -pi to -4pi; scale and fade eased out.
        u = ease_out(t)
        return placed(rest, u, u, -np.pi - 3 * np.pi * t) * u
    if kind == "swivel":
        return placed(rest, swivel_width(t), 1, 0)
    if kind == "zoom":
        # In, the menu's first choice: from nothing about the object's
        # place, unfaded.
        return placed(rest, t, t, 0)
    if kind in SEEN:
        return rest.astype(np.float64) * SEEN[kind]
    if kind in SPIN and kind != "spin":
        return placed(rest, 1, 1, SPIN[kind] * t)
    if kind == "path":
        return placed(rest, 1, 1, 0, PATH_END[0] * SLIDE[0] * t, PATH_END[1] * SLIDE[1] * t)
    if kind in GROW:
        s = 1 + (GROW[kind] - 1) * t
        # Output (x, y) samples the rest at centre + (p - centre) / s.
        m = (1 / s, 0, cx - cx / s, 0, 1 / s, cy - cy / s)
        return np.asarray(picture.transform(picture.size, Image.AFFINE, m, Image.BILINEAR), np.float64)
    # A turn of 90 degrees times t, clockwise on the screen (PIL's own turn,
    # which also checks placed's).
    if t == 0.5:
        return placed(rest, 1, 1, np.pi / 4)
    return np.asarray(picture.rotate(-90 * t, Image.BILINEAR, center=(cx, cy)), np.float64)


def fill_probe():
    """A point inside the fill near the object's bottom left corner, clear
    of the text box's text."""
    return SLIDE[1] - deck.MARGIN - 8, deck.MARGIN + 8


def fill_of(rest):
    """The shape's own fill."""
    return rest[fill_probe()].astype(np.float64)


def line_probe():
    """A point inside the outline's top side, clear of its edges."""
    return deck.MARGIN, deck.MARGIN + 60


def outlined(rest):
    return np.abs(rest[line_probe()].astype(np.float64) - LINE).max() <= 2


def filled(rest, t, kind):
    """The rest with its fill pixels (and its outline's, for the classes
    that change it) in the colour the change has reached at t: an even mix
    in RGB of its own and the target made from it."""
    target = TARGETS[kind]
    out = rest.astype(np.float64)
    parts = [] if kind in UNFILLED else [fill_of(rest)]
    if kind in STROKED and outlined(rest):
        parts.append(rest[line_probe()].astype(np.float64))
    for own in parts:
        out[channel_max(np.abs(rest.astype(np.float64) - own)) <= 1] = own + (target(own) - own) * t
    return out


def opacity(kind, t):
    if kind in REPEATED:
        return opacity(REPEATED[kind], phase(kind, t))
    if kind in ("fadeexit", "fadedzoomexit", "expandexit", "growturnexit", "floatupexit"):
        return 1 - t
    if kind == "pinwheelexit":
        return 1 - ease_out(t)
    if kind == "fadedswivel":
        return t
    if kind == "spinnerexit":
        return 1 - ease_out(t)
    if kind == "curvedown":
        return 1 - ease_out(t)
    if kind == "boomerang":
        return bezier(t, 0.2, 1.0, 0.25, 1.0)
    if kind == "sink":
        return 1 - t
    if kind == "floatexit":
        return 1 - bezier(t, 0.7, 0.0, 0.8, 1.0)
    if kind == "boomerangexit":
        return 1 - bezier(t, 0.5, 0.0, 0.55, 0.0)
    if kind == "pulse":
        return 1 - 0.25 * pulse(t)
    if kind == "blink":
        # Hidden through the second half of the run, shown at its end.
        return 0.0 if 0.5 <= t < 1 else 1.0
    if kind in ("floatup", "floatdown", "rise"):
        return t
    if kind == "float":
        return bezier(t, 0.5, 1.0, 0.6, 1.0)
    if kind in ("spinner", "pinwheel", "curveup"):
        return ease_out(t)
    if kind in ("fade", "fadedzoom", "expand", "growturn"):
        return t
    return SEEN.get(kind, 1.0)


# A strong change between neighbouring pixels; on 1024 x 768 slides the
# band picture is stretched elevenfold and its band changes spread over a
# dozen pixels of small steps (a resampling's half-pixel is then worth 12
# levels there).
EDGE_STEP = 0.12 * 255
BIG_EDGE_STEP = 0.03 * 255


def channel_max(a):
    """The largest channel of each pixel (a reduction over the last axis of
    three is slow in numpy)."""
    return np.maximum(np.maximum(a[..., 0], a[..., 1]), a[..., 2])


def edges(ref):
    # A change in any channel: the picture's bands differ in red alone.
    strong = np.zeros(ref.shape[:2], bool)
    strong[:, 1:] |= channel_max(np.abs(np.diff(ref, axis=1))) > EDGE_STEP
    strong[1:, :] |= channel_max(np.abs(np.diff(ref, axis=0))) > EDGE_STEP
    # Within 3 either way: the square's spread, a row's then a column's.
    across = strong.copy()
    for dx in range(-3, 4):
        across |= np.roll(strong, dx, 1)
    near = across.copy()
    for dy in range(-3, 4):
        near |= np.roll(across, dy, 0)
    return near


def main():
    global SLIDE, EDGE_STEP
    kelmo, work = sys.argv[1], sys.argv[2]
    failures = check(kelmo, os.path.join(work, "emphasis.pptx"), KINDS)
    saved = SLIDE, EDGE_STEP
    SLIDE, EDGE_STEP = BIG, BIG_EDGE_STEP
    failures += check(kelmo, os.path.join(work, "big.pptx"), BIG_KINDS + BIG_ONE, big_objects)
    SLIDE, EDGE_STEP = saved
    failures += check(kelmo, os.path.join(work, "keys.pptx"), KEY_KINDS, frames=KEY_FRAMES)
    for f in failures:
        print("FAIL " + f)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


def bars(name, kind_of_object, rest, shots, twice=False):
    """The random bars: every frame is the rest with each row at one
    opacity (bars across the object's full width), the rows shown growing
    frame by frame, the object whole at the end. The GL effect takes the
    run's duration alone: with a repeat count of 2 (0.4 s a run) it plays
    once, part shown at 0.25 s and whole from 0.5 s."""
    failures = []
    lit = channel_max(rest.astype(np.float64)) > 40
    keep = lit & ~edges(rest.astype(np.float64))
    rows = np.where(keep.any(axis=1))[0]
    shown_before = -1.0
    for index, shot in enumerate(shots):
        shot = shot.astype(np.float64)
        r = rest.astype(np.float64)
        # Each row's opacity from its brightest channel's sums.
        alpha = np.zeros(rest.shape[0])
        alpha[rows] = (shot[rows] * keep[rows, :, None]).sum(axis=(1, 2)) / np.maximum(
            (r[rows] * keep[rows, :, None]).sum(axis=(1, 2)), 1)
        alpha = np.clip(alpha, 0, 1)
        ref = r * alpha[:, None, None]
        bad = int(((channel_max(np.abs(shot - ref)) > 12) & keep).sum())
        shown = float(alpha[rows].mean())
        print("%s: randombars %s frame %d shown %.3f, %d pixels off" % (name, kind_of_object, index, shown, bad))
        if bad > 0.0005 * keep.sum():
            failures.append("%s: randombars %s frame %d: %d pixels off rows of one opacity" % (
                name, kind_of_object, index, bad))
        if twice and index >= 2 and shown < 0.99:
            failures.append("%s: randombars twice %s frame %d: %.3f shown after its one run" % (
                name, kind_of_object, index, shown))
        if shown < shown_before - 0.01:
            failures.append("%s: randombars %s frame %d: %.3f shown after %.3f" % (
                name, kind_of_object, index, shown, shown_before))
        shown_before = shown
        if index == 0 and shown > 0.05:
            failures.append("%s: randombars %s starts %.3f shown" % (name, kind_of_object, shown))
        if index == len(shots) - 1 and shown < 0.99:
            failures.append("%s: randombars %s ends %.3f shown" % (name, kind_of_object, shown))
        if index == (1 if twice else 2) and not 0.05 < shown < 0.95:
            failures.append("%s: randombars %s halfway %.3f shown" % (name, kind_of_object, shown))
    return failures


def big_objects(kind):
    """Every object the kind takes on the small slides; the colour classes
    on the outlined rectangle too."""
    return objects_of(kind) + ((OUTLINED,) if kind in TARGETS and OUTLINED not in objects_of(kind) else ())


def objects_of(kind):
    kind = REPEATED.get(kind, kind)
    if kind == "linecolor":
        return (OUTLINED,)
    if kind in SHAPES_ONLY:
        return tuple(o for o in OBJECTS if o != "picture") + ((OUTLINED,) if kind in ("fillcolor", "darken") else ())
    return OBJECTS


def check(kelmo, path, kinds, objects_of=objects_of, frames=(0, 1, 0.25)):
    """One deck of the kinds (fade first: its ends are the rests) on
    SLIDE-sized slides, played once with frames from:to:step (the last at
    rest); the failures."""
    start, stop, step = frames
    times = [start + i * step for i in range(int(round((stop - start) / step)))]
    last = len(times)
    w, h = SLIDE[0] - 2 * deck.MARGIN, SLIDE[1] - 2 * deck.MARGIN
    slides = [("rectangle", w, h, None), (OUTLINED, w, h, None)] + [(o, w, h, k) for k in kinds
                                                                     for o in objects_of(k)]
    work = os.path.dirname(path)
    name = os.path.splitext(os.path.basename(path))[0]
    path = deck.write(kelmo, path, SLIDE, slides)
    dump = subprocess.run([kelmo, "dump", path, "effects"], capture_output=True, text=True, check=True).stdout
    rows = [line for line in dump.splitlines() if line.startswith("  ") and " shape " in line]
    read = [(line.split()[3], line.split(" float ")[1].split()[0]) for line in rows]
    classes = {"fade": ("FadeAnimation", "nan"), "grow": ("GrowShrinkAnimation", "1.5"),
               "spin": ("SpinAnimation", "1.5708"), "fadedzoom": ("FadedZoomAnimation", "nan"),
               "expand": ("ExpandContractAnimation", "nan"), "growturn": ("GrowShrinkAndTurnAnimation", "nan"),
               "transparency": ("TransparencyAnimation", "0.5"), "path": ("PathAnimation", "nan"),
               "spinner": ("SpinnerAnimation", "nan"), "pinwheel": ("PinwheelAnimation", "nan"),
               "zoom": ("ZoomAnimation", "nan"), "swivel": ("SwivelAnimation", "nan"),
               "fadedswivel": ("FadedSwivelAnimation", "nan"),
               "floatup": ("FloatInOutAnimation", "nan"), "floatdown": ("FloatInOutAnimation", "nan"),
               "revolve": ("CenterRevolveAnimation", "nan"), "curveup": ("CurveUpDownAnimation", "nan"),
               "rise": ("RiseSinkAnimation", "nan"),
               "credits": ("CreditsAnimation", "nan"),
               "float": ("FloatAnimation", "nan"),
               "fillcolor": ("FillColorAnimation", "nan"), "darken": ("DarkenAnimation", "nan"),
               "lighten": ("LightenAnimation", "nan"), "desaturate": ("DesaturateAnimation", "nan"),
               "teeter": ("TeeterAnimation", "nan"), "pulse": ("PulseAnimation", "nan"),
               "blink": ("BlinkAnimation", "nan"), "complementary": ("ComplementaryColorAnimation", "nan"),
               "complementary2": ("ComplementaryColor2Animation", "nan"),
               "contrasting": ("ContrastingColorAnimation", "nan"), "objectcolor": ("ObjectColorAnimation", "nan"),
               "colorpulse": ("ColorPulseAnimation", "nan"), "bounce": ("BounceAnimation", "nan"),
               "boomerang": ("BoomerangAnimation", "nan"), "spiral": ("SpiralInOutAnimation", "nan"),
               "grow50": ("GrowShrinkAnimation", "0.5"), "spinfull": ("SpinAnimation", "6.28319"),
               "spinback": ("SpinAnimation", "-6.28319"), "transparency25": ("TransparencyAnimation", "0.75"),
               "transparency75": ("TransparencyAnimation", "0.25"), "transparency100": ("TransparencyAnimation", "0"),
               "linecolor": ("LineColorAnimation", "nan"), "randombars": ("RandomBarsAnimation", "nan")}
    for kind in SUBTYPES:
        classes[kind] = classes["zoom"]
    for kind, base in list(REPEATED.items()) + list(EXITS.items()):
        classes[kind] = classes[base]
    want = [classes[k] for k in kinds for _ in objects_of(k)]
    # The repeat counts the effects are given.
    repeats = [line.split(" repeat ")[1] for line in rows]
    want_repeats = ["2" if k in REPEATED else "1" for k in kinds for _ in objects_of(k)]
    if repeats != want_repeats:
        failures_read = ["dump effects reads repeat counts %s, not %s" % (repeats, want_repeats)]
    else:
        failures_read = []
    failures = failures_read
    if read != want:
        failures.append("dump effects reads %s, not %s" % (read, want))
    out = os.path.join(work, name + "-%s-%d.png")
    args = [kelmo, "play", path, "--each-slide", "--size", "%dx%d" % SLIDE, "--taps", "1", "--frames", "%g:%g:%g" % frames,
            "-o", out]
    done = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise SystemExit("kelmo failed: %s\n%s" % (" ".join(args), done.stderr))

    def frame(slide, index):
        return np.asarray(Image.open(out.replace("%s", str(slide)).replace("%d", str(index))).convert("RGB"))

    rests = {"rectangle": frame(1, last), OUTLINED: frame(2, last)}
    # The fade's picture and text slides end at rest.
    rests["picture"], rests["text"] = frame(4, last), frame(5, last)
    for number, (kind_of_object, _, _, kind) in enumerate(slides, 1):
        if kind is None:
            continue
        rest = rests[kind_of_object]
        if REPEATED.get(kind, kind) == "randombars":
            failures += bars(name, kind_of_object, rest, [frame(number, i) for i in range(5)], kind in REPEATED)
            continue
        for index, t in enumerate(times):
            ref = reference(rest, kind, t)
            shot = frame(number, index).astype(np.float64)
            # Edges found in the unfaded picture: a faint fade hides them.
            shown = opacity(kind, t)
            keep = ~edges(ref / shown if shown > 0 else ref)
            diff = channel_max(np.abs(shot - ref))
            compared = int(keep.sum())
            bad = int(((diff > 12) & keep).sum())
            rate = 1 - bad / max(compared, 1)
            print("%s: %s %s t=%.2f rate %.5f (%d pixels)" % (name, kind, kind_of_object, t, rate, compared))
            # A text's glyph edges, drawn scaled, and the reference's resampled
            # rest meet within a little less.
            if rate < (0.999 if kind_of_object == "text" else 0.9995):
                failures.append("%s: %s %s at t=%.2f: %d of %d pixels off" % (name, kind, kind_of_object, t, bad,
                                                                              compared))
            if REPEATED.get(kind, kind) in TARGETS:
                # Probes inside the fill (its left part, clear of the text)
                # and the outline.
                probes = [("fill", fill_probe())] + ([("line", line_probe())] if outlined(rest) else [])
                for part, (y, x) in probes:
                    probe = shot[y - 3:y + 4, x - 3:x + 4].reshape(-1, 3)
                    want_colour = ref[y, x]
                    off = float(np.abs(probe - want_colour).max())
                    print("%s: %s %s t=%.2f %s %s against %s" % (name, kind, kind_of_object, t, part,
                                                                probe[0].astype(int).tolist(),
                                                                np.round(want_colour, 1).tolist()))
                    if off > 1:
                        failures.append("%s: %s %s at t=%.2f: the %s is %s, not %s" % (
                            name, kind, kind_of_object, t, part, probe[0].tolist(), want_colour.tolist()))
        # The kept ends: grow, spin, the path and the file's fill colour
        # stay changed after the run; the others end at rest (the shape's
        # own colours come back).
        end = frame(number, last).astype(np.float64)
        base = REPEATED.get(kind, kind)
        back = base in SEEN or (base in TARGETS and base not in KEPT)
        ref = rest.astype(np.float64) if back else reference(rest, kind, stop)
        if kind in EXITS:
            # Hidden once gone.
            ref = np.zeros(rest.shape, np.float64)
        keep = ~edges(ref)
        bad = int(((channel_max(np.abs(end - ref)) > 12) & keep).sum())
        if bad > 0.0005 * keep.sum():
            failures.append("%s: %s %s end: %d pixels off" % (name, kind, kind_of_object, bad))
    return failures


if __name__ == "__main__":
    sys.exit(main())
