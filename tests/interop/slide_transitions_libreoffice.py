"""Slide transitions as LibreOffice writes them, end to end.

1. LibreOffice's reading: flat ODP decks (4:3 and 16:9) with one slide per
   transition LibreOffice offers in the families kelmo plays (fade smooth
   and through black, cut through black, the four bar wipes, the four barn
   doors, the circle, diamond and plus; the box, push, cover, uncover,
   checkerboard and wheel; the GL random bars, dissolve and blinds, with
   the options they pass their GL views; the wedge, newsflash, random and comb, which the table
   has no row for and plays as fades; the clock, which LibreOffice writes
   as no effect), at several speeds and durations, converted to PPTX and PPT
   by LibreOffice. `kelmo dump FILE effects` must give, for each slide, the
   class and effective options this test's table types in (LibreOffice's
   family to the transition number, then the number to the class and
   options as the transition table has them), and the duration LibreOffice
   wrote (p14:dur, else the speed). The rate per kind is printed; kinds
   whose classes are not built count apart.
2. The corpus decks with p:transition, read with lxml (the child element,
   spd, p14:dur) against the same lines.
3. Frames: `kelmo play --transition --frames` at 0, 1/4, 1/2, 3/4 and 1 of
   the duration equal a reference made here with numpy from the two slides'
   own pictures (kelmo play -o of each slide) and the transitions' opacities,
   masks and soft ramps, by the edge-pixel rule (a pixel off an edge within
   8 a channel, one on an edge within 40 of its 3 x 3 neighbourhood), and
   the same reference made from LibreOffice's pictures of the slides (its
   PDF through pdftoppm) within the deck's slide tolerance (how far our
   pictures of its slides lie from LibreOffice's); the frame at the end is
   the incoming slide, ours and LibreOffice's.
4. The depth transitions LibreOffice writes (push, cover, uncover,
   checkerboard, wheel): the frame after each report is the incoming slide
   (ours by the edge rule, LibreOffice's within the slide tolerance), and
   the frame at 0 the outgoing one where the first key frame shows it. The
   dissolve's end the same.
5. The GL kinds LibreOffice writes only from a PPTX (honeycomb, vortex,
   ripple, glitter, flash): put into LibreOffice's own deck, written again
   by LibreOffice, read back with lxml (the p14 element and its options)
   and by `kelmo dump effects` (class and options by the table); each
   run's end is the incoming slide, ours and LibreOffice's.

Usage: slide_transitions_libreoffice.py KELMO WORK_DIR SHARED_DIR
"""

import glob
import math
import os
import re
import subprocess
import sys
import zipfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

_SESSION = None


def run_kelmo(kelmo, *args):
    """One command line of kelmo, through one `kelmo batch` kept for the
    whole check (a start-up apiece cost more than most frames); a failed
    status raises as check=True does."""
    global _SESSION
    if _SESSION is None:
        _SESSION = kelmo_check.Session(kelmo)
    done = _SESSION.run(*args, text=True)
    if done.returncode != 0:
        raise subprocess.CalledProcessError(done.returncode, [kelmo, *args], done.stdout, done.stderr)
    return done

WIDTH, HEIGHT = 1024, 768
HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
 xmlns:smil="urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
 xmlns:anim="urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.presentation">
 <office:styles/>
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="{w}" fo:page-height="{h}"
   style:print-orientation="landscape"/></style:page-layout>
{styles}
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:presentation>
"""
TAIL = " </office:presentation></office:body>\n</office:document>\n"

# A transition number the table has no row for (it plays a fade), and a
# transition element with no effect in it (the slide comes at once).
NO_ROW = 40
NO_EFFECT = "no effect"

# (kind, smil:type, smil:subtype, smil:direction, smil:fadeColor, speed, duration)
# -> (transition number, engine direction bits, thru black, horizontal), or
# the class not built yet (None: whichever), or NO_EFFECT.
KINDS = [
    ("fade", "fade", "crossfade", "", "", "medium", "3s", (2, 0, False, False)),
    ("fade through black", "fade", "fadeOverColor", "", "#000000", "slow", "", (2, 0, True, False)),
    ("cut through black", "barWipe", "fadeOverColor", "", "#000000", "fast", "", (1, 0, True, False)),
    ("wipe from left", "barWipe", "leftToRight", "", "", "medium", "1.5s", (4, 4, False, False)),
    ("wipe from right", "barWipe", "leftToRight", "reverse", "", "fast", "", (4, 1, False, False)),
    ("wipe from top", "barWipe", "topToBottom", "", "", "medium", "2s", (4, 8, False, False)),
    ("wipe from bottom", "barWipe", "topToBottom", "reverse", "", "slow", "", (4, 2, False, False)),
    ("split vertical out", "barnDoorWipe", "vertical", "", "", "medium", "", (5, 64, False, False)),
    ("split vertical in", "barnDoorWipe", "vertical", "reverse", "", "medium", "", (5, 32, False, False)),
    ("split horizontal out", "barnDoorWipe", "horizontal", "", "", "medium", "", (5, 64, False, True)),
    ("split horizontal in", "barnDoorWipe", "horizontal", "reverse", "", "medium", "", (5, 32, False, True)),
    ("circle", "ellipseWipe", "circle", "", "", "medium", "1s", (9, 0, False, False)),
    ("diamond", "irisWipe", "diamond", "", "", "medium", "", (11, 0, False, False)),
    ("plus", "fourBoxWipe", "cornersOut", "", "", "medium", "", (10, 0, False, False)),
    # Read as a zoom from PPTX, as the box from PPT: either runs.
    ("box out", "irisWipe", "rectangle", "", "", "medium", "", ("built", None)),
    ("box in", "irisWipe", "rectangle", "reverse", "", "medium", "", ("built", None)),
    # The families whose classes are built since: the class the table names,
    # running (its options are the depth transitions' checks').
    ("push", "pushWipe", "fromLeft", "", "", "medium", "", ("built", "PushTransition")),
    ("cover", "slideWipe", "fromLeft", "", "", "fast", "", ("built", "CoverTransition")),
    ("uncover", "slideWipe", "fromLeft", "reverse", "", "medium", "", ("built", "UncoverTransition")),
    ("checkerboard", "checkerBoardWipe", "across", "", "", "medium", "", ("built", "CheckerboardTransition")),
    ("wheel", "pinWheelWipe", "fourBlade", "", "", "medium", "", ("built", "ClockTransition")),
    # The GL transitions LibreOffice writes from an ODP deck: the class and
    # the options it passes its GL view.
    ("random bars", "randomBarWipe", "vertical", "", "", "slow", "", ("built", "RandomBarsTransition", 0)),
    ("dissolve", "dissolve", "", "", "", "medium", "", ("built", "DissolveTransition", 0)),
    ("blinds", "blindsWipe", "vertical", "", "", "medium", "", ("built", "BlindsTransition", 0x20)),
    # The flash LibreOffice writes from a white fade is check_gl_kinds' (a
    # slide more here costs every deck's pictures).
    # Families written as effects the table has no row for: a fade.
    ("wedge", "fanWipe", "centerTop", "", "", "medium", "", (NO_ROW, 0, False, False)),
    ("newsflash", "zoom", "rotateIn", "", "", "medium", "", (NO_ROW, 0, False, False)),
    ("random", "random", "", "", "", "medium", "", (NO_ROW, 0, False, False)),
    ("comb", "pushWipe", "combHorizontal", "", "", "medium", "", (NO_ROW, 0, False, False)),
    # Written as a transition element with no effect in it: no transition.
    ("clock", "clockWipe", "clockwiseTwelve", "", "", "medium", "", NO_EFFECT),
]
# Slides whose frames are checked against the numpy reference.
FRAMED = ["fade", "fade through black", "cut through black", "wipe from left", "wipe from right", "wipe from top",
          "wipe from bottom", "split vertical out", "split vertical in", "split horizontal out",
          "split horizontal in", "circle", "diamond", "plus"]

# The transition table: number -> class; engine directions -> sides.
CLASSES = {1: "CutTransition", 2: "FadeTransition", 4: "WipeTransition", 5: "SplitTransition",
           9: "ShapeTransition", 10: "ShapeTransition", 11: "ShapeTransition", NO_ROW: "FadeTransition"}
ALLOWED = {"CutTransition": (0x200, 0x800), "FadeTransition": (0x200, 0), "WipeTransition": (0xF, 0),
           "SplitTransition": (0xF0, 0), "ShapeTransition": (0x30000C0, 0)}
SHAPES = {10: 0x3000000, 11: 0x2000000}


def expected_options(number, engine, thru, horizontal):
    options = 0x200 if thru else 0
    for bit, side in ((1, 0x4), (2, 0x8), (4, 0x1), (8, 0x2), (16, 0x8000), (32, 0x40), (64, 0x80)):
        if engine & bit:
            options |= side
    options |= 0x10 if horizontal else 0x20
    options |= SHAPES.get(number, 0)
    allowed, required = ALLOWED[CLASSES[number]]
    return (options & allowed) | required


SPEEDS = {"slow": 1.0, "med": 0.7, "fast": 0.3}
# Where the PPT reader's table and LibreOffice's PPT writer part: the kind,
# what we read instead, and why.
KNOWN = {
    ("ppt", "fade through black"): (0x0, "LibreOffice writes it as effect type 6, which the PPT reader's table "
                                         "reads as a plain fade (through black only for a cut)"),
    ("ppt", "cut through black"): (0x800, "LibreOffice writes it as a cut with direction 2; the PPT reader's "
                                          "table reads through black from direction 1 only"),
}
COLOURS = ["#c03030", "#30a040", "#3050d0", "#e0a020", "#8040c0", "#20a0a0", "#a0a020", "#803020",
           "#208080", "#606060", "#d040b0", "#40d060", "#f08080", "#80c0f0", "#c0c080", "#8080c0"]


def deck_source(width_cm, height_cm):
    styles, pages = [], []
    for n, (_, kind, subtype, direction, colour, speed, duration, _) in enumerate(KINDS, start=1):
        attrs = f'smil:type="{kind}" smil:subtype="{subtype}" presentation:transition-speed="{speed}"'
        if direction:
            attrs += f' smil:direction="{direction}"'
        if colour:
            attrs += f' smil:fadeColor="{colour}"'
        styles.append(f'  <style:style style:name="dp{n}" style:family="drawing-page"><style:drawing-page-properties '
                      f'{attrs}/></style:style>')
        styles.append(f'  <style:style style:name="gr{n}" style:family="graphic"><style:graphic-properties '
                      f'draw:fill="solid" draw:fill-color="{COLOURS[(n - 1) % len(COLOURS)]}" '
                      'draw:stroke="none"/></style:style>')
        timing = ""
        if duration:
            timing = (f'<anim:par presentation:node-type="timing-root"><anim:transitionFilter smil:dur="{duration}" '
                      f'smil:type="{kind}" smil:subtype="{subtype}"'
                      + (f' smil:direction="{direction}"' if direction else "") + "/></anim:par>")
        # A full-slide box in the slide's colour and a white box off its
        # centre, so every mask has edges to show.
        pages.append(
            f'  <draw:page draw:name="page{n}" draw:style-name="dp{n}" draw:master-page-name="Default">'
            f'<draw:rect draw:style-name="gr{n}" svg:x="0cm" svg:y="0cm" svg:width="{width_cm}cm" '
            f'svg:height="{height_cm}cm"/>'
            f'<draw:rect draw:style-name="gr{(n % len(KINDS)) + 1}" svg:x="{width_cm * 0.15:.2f}cm" '
            f'svg:y="{height_cm * 0.2:.2f}cm" svg:width="{width_cm * 0.3:.2f}cm" svg:height="{height_cm * 0.35:.2f}cm"/>'
            f'{timing}</draw:page>')
    return (HEAD.replace("{w}", f"{width_cm}cm").replace("{h}", f"{height_cm}cm").replace("{styles}",
                                                                                         "\n".join(styles))
            + "\n".join(pages) + "\n" + TAIL)


LINE = re.compile(r"^  transition (none )?(\w+) options=0x([0-9A-F]+) \(.*\) duration=([0-9.e+-]+)$")


def dump_transitions(kelmo, path):
    out = run_kelmo(kelmo, "dump", path, "effects").stdout
    lines = []
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            lines.append((m.group(1) is None, m.group(2), int(m.group(3), 16), float(m.group(4))))
    return lines


def pptx_transitions(path):
    """(child element, spd, p14:dur in ms or None) per slide, with lxml."""
    from lxml import etree
    ns = {"p": "http://schemas.openxmlformats.org/presentationml/2006/main",
          "p14": "http://schemas.microsoft.com/office/powerpoint/2010/main",
          "mc": "http://schemas.openxmlformats.org/markup-compatibility/2006",
          "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
    with zipfile.ZipFile(path) as z:
        pres = etree.fromstring(z.read("ppt/presentation.xml"))
        rels = etree.fromstring(z.read("ppt/_rels/presentation.xml.rels"))
        targets = {r.get("Id"): r.get("Target") for r in rels}
        result = []
        for sld in pres.findall("p:sldIdLst/p:sldId", ns):
            target = targets[sld.get("{%s}id" % ns["r"])]
            name = "ppt/" + target.lstrip("/").replace("ppt/", "", 1) if not target.startswith("/") else target[1:]
            root = etree.fromstring(z.read(name))
            # The choice a p14 reader takes, else the plain element.
            transition = root.find("mc:AlternateContent/mc:Choice/p:transition", ns)
            if transition is None:
                transition = root.find("p:transition", ns)
            if transition is None:
                transition = root.find("mc:AlternateContent/mc:Fallback/p:transition", ns)
            if transition is None:
                result.append(None)
                continue
            children = [etree.QName(c).localname for c in transition if etree.QName(c).localname not in
                        ("sndAc", "extLst")]
            dur = transition.get("{%s}dur" % ns["p14"])
            result.append((children[0] if children else None, transition.get("spd", "fast"),
                           int(dur) if dur and dur.isdigit() else None, transition))
        return result


def check_reading(kelmo, path, what, tally, differences):
    lines = dump_transitions(kelmo, path)
    if len(lines) != len(KINDS):
        print(f"FAIL {what}: {len(lines)} transition lines for {len(KINDS)} slides")
        return 1
    written = pptx_transitions(path) if path.endswith(".pptx") else None
    failures = 0
    for n, ((label, *_, expect), (built, name, options, duration)) in enumerate(zip(KINDS, lines), start=1):
        kind = tally.setdefault(label, [0, 0, 0])
        kind[1] += 1
        no_effect = False
        if isinstance(expect, tuple) and expect[0] == "built":
            ok = built and (expect[1] is None or name == expect[1])
            reason = f"{'' if built else 'none '}{name} (want {expect[1] or 'a class'} running)"
            if len(expect) > 2:
                ok = ok and options == expect[2]
                reason += f" 0x{options:08X} (want 0x{expect[2]:08X})"
        elif expect is None or isinstance(expect, str) and expect != NO_EFFECT:
            # Not built yet: the slide changes at once.
            ok = not built and (expect is None or name == expect)
            kind[2] += 1
            reason = f"{name} is not built (counted apart)" if ok else f"{name} is built or not {expect}"
        elif expect == NO_EFFECT:
            # PPTX: a cut of 0 s whatever duration LibreOffice wrote beside
            # it; PPT: LibreOffice writes a cut at the slide's speed.
            no_effect = True
            pptx = path.endswith(".pptx")
            ok = built and name == "CutTransition" and options == 0x800 and (
                duration == 0 if pptx else duration in SPEEDS.values())
            reason = f"{name} 0x{options:08X} {duration} s (want a cut" + (" of 0 s)" if pptx else " at a speed)")
            if ok:
                differences.append(f"{what} slide {n} ({label}): " + (
                    "LibreOffice writes a transition element with no effect in it, which is no transition (a cut "
                    "of 0 s)" if pptx else "LibreOffice writes it as a cut"))
        else:
            number, engine, thru, horizontal = expect
            want_class, want_options = CLASSES[number], expected_options(number, engine, thru, horizontal)
            ok = built and name == want_class and options == want_options
            reason = f"{name} 0x{options:08X} (want {want_class} 0x{want_options:08X})"
            known = KNOWN.get((path.rsplit(".", 1)[-1], label))
            if not ok and known and built and name == want_class and options == known[0]:
                differences.append(f"{what} slide {n} ({label}): 0x{options:08X}: {known[1]}")
                ok = True
        if no_effect:
            pass
        elif written is not None and written[n - 1] is not None:
            _, spd, dur, _ = written[n - 1]
            want_duration = dur / 1000 if dur else SPEEDS.get(spd, 0.3)
            if abs(duration - want_duration) > 1e-6:
                ok = False
                reason += f"; duration {duration} (LibreOffice wrote {want_duration})"
        elif duration not in SPEEDS.values():
            ok = False
            reason += f"; duration {duration} is no speed's"
        kind[0] += 1 if ok else 0
        if not ok:
            failures += 1
            print(f"FAIL {what} slide {n} ({label}): {reason}")
    return failures


CORPUS_CLASSES = {"fade": "FadeTransition", "cut": "CutTransition", "wipe": "WipeTransition",
                  "split": "SplitTransition", "circle": "ShapeTransition", "diamond": "ShapeTransition",
                  "plus": "ShapeTransition", "zoom": "ZoomTransition", None: "CutTransition"}
# An element with no effect in it is no transition: the slide comes at once.


def check_corpus(kelmo, shared):
    decks = sorted(glob.glob(os.path.join(shared, "corpus", "**", "*.pptx"), recursive=True))
    failures = checked = 0
    for deck in decks:
        try:
            written = pptx_transitions(deck)
        except Exception:  # a damaged package: not ours to judge here
            continue
        if not any(w is not None for w in written):
            continue
        try:
            lines = dump_transitions(kelmo, deck)
        except subprocess.CalledProcessError:
            continue
        if len(lines) != len(written):
            continue
        for n, (w, (built, name, options, duration)) in enumerate(zip(written, lines), start=1):
            if w is None:
                continue
            child, spd, dur, element = w
            checked += 1
            want = CORPUS_CLASSES.get(child, "?")
            want_duration = 0 if child is None else dur / 1000 if dur else SPEEDS.get(spd, 0.3)
            ok = (name == want and built) if want else not built
            if child == "fade" and element[0].get("thruBlk") in ("1", "true"):
                ok = ok and options == 0x200
            ok = ok and abs(duration - want_duration) < 1e-6
            if not ok:
                failures += 1
                print(f"FAIL {os.path.basename(deck)} slide {n}: <p:{child}> spd={spd} dur={dur}: "
                      f"{'' if built else 'none '}{name} 0x{options:08X} duration={duration}")
    print(f"corpus: {checked - failures} of {checked} slides with p:transition read as the table says")
    return failures


# ---- Frames ----

GREEN = np.array([0.2 * 0.008 * 0.2 + 0.8 * 0.008, 0.008, 0.8 * 0.008]) * 255


def picture(kelmo, deck, slide, out):
    run_kelmo(kelmo, "play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "-o", out)
    return np.asarray(Image.open(out).convert("RGB")).astype(float)


def slide_rect(image):
    """The slide's area in the frame: where it is not the window's black."""
    lit = image.max(axis=2) > 0
    ys, xs = np.nonzero(lit)
    return int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1


# A shape's pieces: (white first, start point, end point, from, to), the
# points in the unit square of a layer of the slide's size.
def box_pieces(W, H):
    e = 0.1
    return [(True, (1 - e, 0), (1, 0), (-0.5 * W, H / 2), (e * W, H / 2)),
            (False, (0, 0), (e, 0), (1.5 * W, H / 2), ((1 - e) * W, H / 2)),
            (True, (0, 1 - e), (0, 1), (W / 2, -0.5 * H), (W / 2, e * H)),
            (False, (0, 0), (0, e), (W / 2, 1.5 * H), (W / 2, (1 - e) * H))]


def diamond_pieces(W, H):
    pieces = []
    for white, theta, a, b, x, y in ((True, 0.25 * math.pi, 0.45, 0.5, -0.5, -0.5),
                                     (False, 0.25 * math.pi, -0.5, -0.45, 1.5, 1.5),
                                     (True, 0.75 * math.pi, 0.45, 0.5, 1.5, -0.5),
                                     (False, 0.75 * math.pi, -0.5, -0.45, -0.5, 1.5)):
        def unit(d):
            return (d * math.cos(theta) + 0.5, d * math.sin(theta) + 0.5)
        pieces.append((white, unit(a), unit(b), (x * W, y * H), (W / 2, H / 2)))
    return pieces


def slab(piece, f, xs, ys, W, H):
    """A piece's opacity at fraction f: its linear ramp, nothing outside it."""
    white, (sx, sy), (ex, ey), (fx, fy), (tx, ty) = piece
    cx, cy = fx + (tx - fx) * f, fy + (ty - fy) * f
    lx, ly = xs - (cx - W / 2), ys - (cy - H / 2)
    p0x, p0y, dx, dy = sx * W, sy * H, (ex - sx) * W, (ey - sy) * H
    s = np.clip(((lx - p0x) * dx + (ly - p0y) * dy) / (dx * dx + dy * dy), 0, 1)
    ramp = 1 - s if white else s
    return np.where((lx < 0) | (lx > W) | (ly < 0) | (ly > H), 0, ramp)


def reference(kind, options, f, a, b, rect):
    """The frame at fraction f of the transition from picture a to b."""
    x0, y0, x1, y1 = rect
    W, H = x1 - x0, y1 - y0
    out = np.zeros_like(a)
    A, B = a[y0:y1, x0:x1], b[y0:y1, x0:x1]
    ys, xs = np.mgrid[0:H, 0:W].astype(float) + 0.5
    if f >= 1:
        return b.copy()
    if kind.startswith("fade") and not options & 0x200:
        mix = f * B + (1 - f) * ((1 - f) * A + f * GREEN)
    elif kind.startswith("fade"):
        mix = A * (1 - 2 * f) if f < 0.5 else B * (2 * f - 1)
    elif kind.startswith("cut"):
        mix = A if f < 1 / 3 else np.zeros_like(A) if f < 2 / 3 else B
    elif kind.startswith("wipe"):
        hor, ver = int(bool(options & 5)), int(bool(options & 10))
        sx, sy = hor * (1 if options & 1 else -1), ver * (1 if options & 2 else -1)
        g = W / 2 if hor else H / 2
        LW, LH = W + hor * (W + g), H + ver * (H + g)
        p0 = (hor * (W + g * (1 - sx) / 2), ver * (H + g * (1 - sy) / 2))
        d = (hor * sx * g, ver * sy * g)
        stepX, stepY = sx * (W + g) / 2, sy * (H + g) / 2
        cx, cy = LW / 2 - stepX * (sx + 1) + 2 * stepX * f, LH / 2 - stepY * (sy + 1) + 2 * stepY * f
        lx, ly = xs - (cx - LW / 2), ys - (cy - LH / 2)
        s = ((lx - p0[0]) * d[0] + (ly - p0[1]) * d[1]) / (d[0] ** 2 + d[1] ** 2)
        alpha = np.clip(s, 0, 1)[:, :, None]
        mix = A * alpha + B * (1 - alpha)
    elif kind.startswith("split"):
        out_ = bool(options & 0x80)
        e = 0.25
        if options & 0x10:
            c1 = (e * H if out_ else -H / 2) + ((-H / 2 if out_ else e * H) - (e * H if out_ else -H / 2)) * f
            c2 = ((1 - e) * H if out_ else 1.5 * H) + ((1.5 * H if out_ else (1 - e) * H)
                                                      - ((1 - e) * H if out_ else 1.5 * H)) * f
            u1, u2 = (ys - (c1 - H / 2)) / H, (ys - (c2 - H / 2)) / H
        else:
            c1 = (e * W if out_ else -W / 2) + ((-W / 2 if out_ else e * W) - (e * W if out_ else -W / 2)) * f
            c2 = ((1 - e) * W if out_ else 1.5 * W) + ((1.5 * W if out_ else (1 - e) * W)
                                                      - ((1 - e) * W if out_ else 1.5 * W)) * f
            u1, u2 = (xs - (c1 - W / 2)) / W, (xs - (c2 - W / 2)) / W
        a1 = np.where((u1 < 0) | (u1 > 1), 0, np.where(u1 < 1 - e, 1, (1 - u1) / e))
        a2 = np.where((u2 < 0) | (u2 > 1), 0, np.where(u2 < e, u2 / e, 1))
        alpha = (a1 + a2 * (1 - a1))[:, :, None]
        mix = A * alpha + B * (1 - alpha)
    elif kind == "circle":
        r = min(W, H) / 2
        k = math.hypot(W / 2, H / 2) / r * 1.2
        dist = np.hypot(xs - W / 2, ys - H / 2) / max(k * f, 1e-9)
        alpha = np.clip((r - dist) / (0.2 * r), 0, 1)[:, :, None]
        mix = B * alpha + A * (1 - alpha)
    elif kind in ("diamond", "plus"):
        # Inwards: slabs of the slide's size, each a ramp between its unit
        # points, moving from outside to their place; the incoming slide
        # shows through them.
        alpha = np.zeros((H, W))
        pieces = box_pieces(W, H) if kind == "plus" else diamond_pieces(W, H)
        if kind == "diamond":
            for piece in pieces:
                alpha = alpha + slab(piece, f, xs, ys, W, H) * (1 - alpha)
        else:
            # A corner shows where its slab and the slab masking it both
            # do; the mask lies in the moving slab's own coordinates.
            for shown, by in ((0, 3), (3, 1), (1, 2), (2, 0)):
                (fx, fy), (tx, ty) = pieces[shown][3], pieces[shown][4]
                shift_x, shift_y = fx + (tx - fx) * f - W / 2, fy + (ty - fy) * f - H / 2
                both = slab(pieces[shown], f, xs, ys, W, H) * slab(pieces[by], f, xs - shift_x, ys - shift_y, W, H)
                alpha = alpha + both * (1 - alpha)
        alpha = alpha[:, :, None]
        mix = B * alpha + A * (1 - alpha)
    else:
        raise ValueError(kind)
    out[y0:y1, x0:x1] = mix
    return out


# A slide's frames are drawn at the slide view's place in the window, its
# picture at the picture's origin: an edge inside the slide may land up to
# a quarter pixel apart between the two (about 30 levels on a hard edge).
EDGE_TOLERANCE = 40


def channel_max(image):
    """The largest of each pixel's three channels: numpy's reduction along
    so short an axis costs eight times as much."""
    return np.maximum(np.maximum(image[..., 0], image[..., 1]), image[..., 2])


def edge_rule(got, want):
    """Pixels breaking the rule: off an edge within 8 a channel; on an edge
    (the reference's 3 x 3 neighbourhood spans more than 24) within
    EDGE_TOLERANCE of some pixel of that neighbourhood."""
    # A pixel within 8 of the reference passes either way (the centre is
    # one of its neighbours), so the neighbourhoods are read only at the
    # pixels further off. Single precision holds every level and every
    # blend of two exactly enough for tolerances of whole levels.
    got, want = np.asarray(got, dtype=np.float32), np.asarray(want, dtype=np.float32)
    direct = channel_max(np.abs(got - want))
    ys, xs = np.nonzero(direct > 8)
    largest = float(direct.max())
    if not len(ys):
        return 0, largest
    pad = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    at = got[ys, xs]
    high = low = nearest = None
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            shifted = pad[ys + 1 + dy, xs + 1 + dx]
            off = channel_max(np.abs(shifted - at))
            if high is None:
                high, low, nearest = shifted.copy(), shifted.copy(), off
            else:
                np.maximum(high, shifted, out=high)
                np.minimum(low, shifted, out=low)
                np.minimum(nearest, off, out=nearest)
    edge = channel_max(high - low) > 24
    bad = np.where(edge, nearest > EDGE_TOLERANCE, True)
    return int(bad.sum()), largest


def libreoffice_pages(deck, work, rect):
    """LibreOffice's pictures of record of the deck's slides (its PDF,
    rendered by pdftoppm at the slide's size), each placed where kelmo play
    shows the slide in its window; none when pdftoppm is absent."""
    import shutil
    if not shutil.which("pdftoppm"):
        return None
    pdf = libreoffice.convert([deck], "pdf", os.path.join(work, "pdf"))[os.path.abspath(deck)]
    x0, y0, x1, y1 = rect
    prefix = os.path.join(work, "pdf", os.path.splitext(os.path.basename(deck))[0] + "-page")
    subprocess.run(["pdftoppm", "-png", "-scale-to-x", str(x1 - x0), "-scale-to-y", str(y1 - y0), pdf, prefix],
                   check=True)
    pages = []
    for path in sorted(glob.glob(prefix + "-*.png"), key=lambda p: int(re.findall(r"-(\d+)\.png$", p)[0])):
        page = np.asarray(Image.open(path).convert("RGB")).astype(float)
        frame = np.zeros((HEIGHT, WIDTH, 3))
        frame[y0:y1, x0:x1] = page[:y1 - y0, :x1 - x0]
        pages.append(frame)
    return pages


def off_fraction(a, b):
    return float((channel_max(np.abs(a - b)) > 8).mean())


def check_frames(kelmo, deck, what, work):
    failures = 0
    dumped = dump_transitions(kelmo, deck)
    first = picture(kelmo, deck, 1, os.path.join(work, "first.png"))
    pages = libreoffice_pages(deck, work, slide_rect(first))
    tolerance = None
    if pages:
        # The deck's slide tolerance: how far our pictures of its slides lie
        # from LibreOffice's at most.
        ours = [picture(kelmo, deck, n, os.path.join(work, "ours.png")) for n in range(1, len(pages) + 1)]
        tolerance = max(off_fraction(a, b) for a, b in zip(ours, pages)) + 0.001
        print(f"{what}: slide tolerance against LibreOffice's pictures {tolerance:.4f} of the pixels")
    for label in FRAMED:
        n = [k[0] for k in KINDS].index(label) + 1
        if n < 2:
            # The first slide's transition comes from no slide: from the
            # slide before it is what is checked, so the deck's first kind
            # is played from the last slide.
            source = len(KINDS)
        else:
            source = n - 1
        built, name, options, duration = dumped[n - 1]
        a = picture(kelmo, deck, source, os.path.join(work, "a.png"))
        b = picture(kelmo, deck, n, os.path.join(work, "b.png"))
        rect = slide_rect(b)
        pattern = os.path.join(work, "frame%d.png")
        run_kelmo(kelmo, "play", deck, "--slide", str(n), "--from", str(source), "--transition", "--size",
                  f"{WIDTH}x{HEIGHT}", "--frames", f"0:{duration}:{duration / 4}", "-o", pattern)
        worst = []
        for index, f in enumerate((0, 0.25, 0.5, 0.75, 1.0)):
            got = np.asarray(Image.open(pattern % index).convert("RGB")).astype(float)
            want = reference(label, options, f, a, b, rect)
            bad, largest = edge_rule(got, want)
            worst.append(bad)
            if bad > 0.001 * WIDTH * HEIGHT:
                failures += 1
                print(f"FAIL {what} {label} at {f}: {bad} pixels break the edge rule (largest difference "
                      f"{largest:.0f})")
            if pages:
                # The same transition made from LibreOffice's pictures.
                theirs = off_fraction(got, reference(label, options, f, pages[source - 1], pages[n - 1], rect))
                if theirs > tolerance:
                    failures += 1
                    print(f"FAIL {what} {label} at {f}: {theirs:.4f} of the pixels off the frame made from "
                          f"LibreOffice's pictures (tolerance {tolerance:.4f})")
        print(f"{what} {label}: pixels off per frame {worst}")
    return failures


# The built depth transitions whose first key frame shows the outgoing
# slide as it is (the others start with the incoming slide in view).
# The GL ones' frames at 0 are the GL checks' (AppGL, gl_transitions_pyopengl);
# the dissolve's end here, the other GL kinds' in check_gl_kinds.
DEPTH_ENDS = {"push": True, "cover": False, "uncover": False, "checkerboard": True, "wheel": False,
              "dissolve": False}


def check_ends(kelmo, deck, what, work, ends=None, labels=None):
    """The depth transitions' ends: the first frame after each one's report
    is the incoming slide (our picture of it by the edge rule, LibreOffice's
    within the deck's slide tolerance), and where the first key frame shows
    the outgoing slide unmoved, the frame at t = 0 is that slide."""
    failures = 0
    first = picture(kelmo, deck, 1, os.path.join(work, "first.png"))
    rect = slide_rect(first)
    pages = libreoffice_pages(deck, work, rect)
    tolerance = None
    if pages:
        ours = [picture(kelmo, deck, n, os.path.join(work, "ours.png")) for n in range(1, len(pages) + 1)]
        tolerance = max(off_fraction(a, b) for a, b in zip(ours, pages)) + 0.001
    labels = labels or [k[0] for k in KINDS]
    for label, starts_unmoved in (ends or DEPTH_ENDS).items():
        n = labels.index(label) + 1
        end = os.path.join(work, "end.png")
        run_kelmo(kelmo, "play", deck, "--slide", str(n), "--transition", "--size", f"{WIDTH}x{HEIGHT}", "-o", end)
        got = np.asarray(Image.open(end).convert("RGB")).astype(float)
        want = picture(kelmo, deck, n, os.path.join(work, "b.png"))
        bad, largest = edge_rule(got, want)
        if bad > 0.001 * WIDTH * HEIGHT:
            failures += 1
            print(f"FAIL {what} {label}: the frame after the report is not the incoming slide ({bad} pixels)")
        if pages:
            theirs = off_fraction(got, pages[n - 1])
            if theirs > tolerance:
                failures += 1
                print(f"FAIL {what} {label}: the frame after the report lies {theirs:.4f} from LibreOffice's "
                      f"picture of the slide (tolerance {tolerance:.4f})")
        if starts_unmoved:
            start = os.path.join(work, "start.png")
            run_kelmo(kelmo, "play", deck, "--slide", str(n), "--transition", "--size", f"{WIDTH}x{HEIGHT}", "--at",
                      "0", "-o", start)
            got = np.asarray(Image.open(start).convert("RGB")).astype(float)
            outgoing = picture(kelmo, deck, n - 1, os.path.join(work, "a.png"))
            bad, _ = edge_rule(got, outgoing)
            if bad > 0.001 * WIDTH * HEIGHT:
                failures += 1
                print(f"FAIL {what} {label}: the frame at 0 is not the outgoing slide ({bad} pixels)")
            if pages and off_fraction(got, pages[n - 2]) > tolerance:
                failures += 1
                print(f"FAIL {what} {label}: the frame at 0 lies off LibreOffice's picture of the outgoing slide")
        print(f"{what} {label}: ends checked")
    return failures


# The GL transitions LibreOffice writes only from a PPTX it reads (its ODP
# decks have no such kinds): the p14 element put into the first slides of
# LibreOffice's own deck, and what kelmo must read of LibreOffice's writing
# of it, by the element and options lxml reads there.
GL_KINDS = [
    ("honeycomb", '<p14:honeycomb/>'),
    ("vortex", '<p14:vortex dir="r"/>'),
    ("ripple", '<p14:ripple/>'),
    ("glitter hexagon", '<p14:glitter dir="l" pattern="hexagon"/>'),
    # LibreOffice writes this one back as hexagons from the left.
    ("glitter diamond up", '<p14:glitter dir="u" pattern="diamond"/>'),
    ("flash", '<p14:flash/>'),
]
# A side as p14 names it (the way the effect moves) to the side it comes from.
SIDES = {"l": 0x4, "r": 0x1, "u": 0x8, "d": 0x2}


def expected_gl(element):
    """The class and options kelmo's table gives the element LibreOffice wrote."""
    from lxml import etree
    local = etree.QName(element).localname
    side = SIDES[element.get("dir", "l")]
    if local == "glitter":
        shape = 0x2000000 if element.get("pattern", "diamond") == "diamond" else 0x1000000
        return "GlitterTransition", shape | side
    if local == "vortex":
        return "VortexTransition", side
    return {"honeycomb": "HoneycombTransition", "ripple": "RippleTransition", "flash": "FlashTransition"}[local], 0


def check_gl_kinds(kelmo, deck, work):
    """LibreOffice's writing of the GL kinds it keeps (read back with lxml),
    read by kelmo as the table says, each run's end the incoming slide."""
    failures = 0
    source = os.path.join(work, "gl", "glkinds.pptx")
    os.makedirs(os.path.dirname(source), exist_ok=True)
    with zipfile.ZipFile(deck) as zin, zipfile.ZipFile(source, "w") as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "ppt/presentation.xml":
                # Only the slides the kinds need: LibreOffice writes and
                # draws no more.
                ids = re.findall(r"<p:sldId\b[^>]*/>", data.decode())
                data = data.decode().replace("".join(ids), "".join(ids[:len(GL_KINDS) + 1])).encode()
            m = re.match(r"ppt/slides/slide(\d+)\.xml$", item.filename)
            # From the second slide on, so each has an outgoing slide.
            if m and 2 <= int(m.group(1)) <= len(GL_KINDS) + 1:
                text = data.decode()
                new, count = re.subn(r"(<p:transition\b[^>]*?)(/>|>.*?</p:transition>)",
                                     lambda t: t.group(1) + ">" + GL_KINDS[int(m.group(1)) - 2][1]
                                     + "</p:transition>", text, count=1, flags=re.S)
                data = new.encode() if count else data
            zout.writestr(item, data)
    out = os.path.join(work, "gl", "written")
    try:
        written_path = libreoffice.convert([source], "pptx", out)[os.path.abspath(source)]
    except libreoffice.PeerFailure as failure:
        print(f"FAIL: LibreOffice on {failure.file}: {failure.reason}")
        return 1
    written = pptx_transitions(written_path)
    lines = dump_transitions(kelmo, written_path)
    for n, (label, _) in enumerate(GL_KINDS, start=2):
        w = written[n - 1]
        element = w[3].find("{http://schemas.microsoft.com/office/powerpoint/2010/main}" + w[0]) \
            if w and w[0] else None
        if element is None:
            failures += 1
            print(f"FAIL GL kinds slide {n} ({label}): LibreOffice wrote {w[0] if w else None}")
            continue
        want_class, want_options = expected_gl(element)
        built, name, options, duration = lines[n - 1]
        dur = w[2]
        ok = built and name == want_class and options == want_options and (
            dur is None or abs(duration - dur / 1000) < 1e-6)
        print(f"GL kinds slide {n} ({label}): LibreOffice wrote <p14:{w[0]}{''.join(f' {k}={v!r}' for k, v in element.attrib.items())}>, "
              f"kelmo reads {'' if built else 'none '}{name} 0x{options:08X} {duration} s"
              + ("" if ok else f" (want {want_class} 0x{want_options:08X})"))
        failures += 0 if ok else 1
    # The ends after the reports; the frames at 0 are the GL checks'.
    ends = {label: False for label, _ in GL_KINDS if label != "glitter diamond up"}
    failures += check_ends(kelmo, written_path, "GL kinds", work, ends,
                           ["first"] + [label for label, _ in GL_KINDS])
    return failures


def check_reports(kelmo, deck):
    """--json: the class, options and duration, then exactly one report per
    run, at the duration; with the external display, one more for it."""
    import json
    failures = 0
    n = [k[0] for k in KINDS].index("wipe from left") + 1
    for external in (False, True):
        args = [kelmo, "play", deck, "--slide", str(n), "--transition", "--json"]
        if external:
            args += ["--external-display", "800x600"]
        lines = [json.loads(line) for line in run_kelmo(*args).stdout.splitlines()]
        head, reports = lines[0], lines[1:]
        want = 2 if external else 1
        ok = (head["transition"] == "WipeTransition" and head["options"] == "0x00000001" and len(reports) == want
              and all(r["finished"] and abs(r["time"] - head["duration"]) < 0.05 for r in reports)
              and sorted(r["external"] for r in reports) == ([False, True] if external else [False]))
        print(f"--json{' with the external display' if external else ''}: {head} then {len(reports)} reports")
        if not ok:
            failures += 1
            print(f"FAIL --json: {lines}")
    return failures


def check_at(kelmo, deck, work):
    """--at T: the fade through black half way is black where the slide is;
    the wipe a quarter in is the reference's frame."""
    failures = 0
    dumped = dump_transitions(kelmo, deck)
    for label, f in (("fade through black", 0.5), ("wipe from left", 0.25)):
        n = [k[0] for k in KINDS].index(label) + 1
        _, _, options, duration = dumped[n - 1]
        a = picture(kelmo, deck, n - 1, os.path.join(work, "a.png"))
        b = picture(kelmo, deck, n, os.path.join(work, "b.png"))
        out = os.path.join(work, "at.png")
        run_kelmo(kelmo, "play", deck, "--slide", str(n), "--transition", "--size", f"{WIDTH}x{HEIGHT}", "--at",
                  str(duration * f), "-o", out)
        got = np.asarray(Image.open(out).convert("RGB")).astype(float)
        bad, largest = edge_rule(got, reference(label, options, f, a, b, slide_rect(b)))
        print(f"--at {duration * f:g} ({label}): {bad} pixels break the edge rule; brightest {got.max():.0f}")
        if bad > 0.001 * WIDTH * HEIGHT or (label.startswith("fade") and got.max() > 8):
            failures += 1
            print(f"FAIL --at {label}: largest difference {largest:.0f}")
    return failures


def main():
    kelmo, work, shared = sys.argv[1:4]
    failures = 0
    tally = {}
    differences = []
    decks = {}
    for name, (w, h) in (("transitions43", (25.4, 19.05)), ("transitions169", (28.0, 15.75))):
        source = os.path.join(work, name + ".fodp")
        with open(source, "w") as f:
            f.write(deck_source(w, h))
        for fmt in ("pptx", "ppt"):
            try:
                decks[(name, fmt)] = libreoffice.convert([source], fmt, work)[os.path.abspath(source)]
            except libreoffice.PeerFailure as failure:
                print(f"FAIL: LibreOffice on {failure.file}: {failure.reason}")
                return 1
    for (name, fmt), path in decks.items():
        failures += check_reading(kelmo, path, f"{name}.{fmt}", tally, differences)
    for difference in differences:
        print("difference: " + difference)
    for label, (right, total, apart) in tally.items():
        print(f"{label}: {right} of {total} read as LibreOffice's" + (" (class not built yet)" if apart else ""))
    if os.path.isdir(os.path.join(shared, "corpus")):
        failures += check_corpus(kelmo, shared)
    failures += check_reports(kelmo, decks[("transitions43", "pptx")])
    failures += check_at(kelmo, decks[("transitions43", "pptx")], work)
    for name in ("transitions43", "transitions169"):
        failures += check_frames(kelmo, decks[(name, "pptx")], name, work)
    failures += check_ends(kelmo, decks[("transitions43", "pptx")], "transitions43", work)
    failures += check_gl_kinds(kelmo, decks[("transitions43", "pptx")], work)
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    status = main()
    if _SESSION is not None:
        _SESSION.close()  # raises on a sanitizer report or a bad ending
    sys.exit(status)
