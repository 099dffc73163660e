"""Fly-in from each of LibreOffice's eight subtypes, end to end: a flat ODP
with one blue box per slide, each flying in on a click, converted to PPTX
by LibreOffice; kelmo play -o --taps 1 --at 0.8 (of a one-second flight) must
show the box displaced from its resting place towards the side it comes
from ("from-bottom": below it), and at the end of the group at rest.

Then the frames of the formula: at t = 0, 0.25, 0.5, 0.75 and 1 of each
fly-in, our frame must equal a reference made of the slide without the
box and the box's picture at rest, moved as the starting point says (from
-p on the near side, or p plus the slide's extent on the far one, p being
the box's centre) in a straight line over the one second. The box's
picture at rest is ours, and LibreOffice's from its PDF of the same PPTX;
pixels within two of an edge of the reference or of our frame are not
compared.

Peek in and out (four sides each) and fly-out (eight) use LibreOffice's own
preset nodes on the same box. A peek's reference moves the frame (the box
widened by the margin kept round it for handles, read from kelmo play
--json) by one and a half of its extent behind a window fixed over the
frame at rest that fades over its tenth on the named side. LibreOffice
writes no presetSubtype for a fly-out, so the check gives it one in the
PPTX before reading it.

Usage: slide_fly_libreoffice.py KELMO WORK_DIR
"""

import json
import os
import re
import subprocess
import sys
import zipfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402
import slide_effect_decks  # noqa: E402
from lxml import etree  # noqa: E402

WIDTH, HEIGHT = 800, 600
# subtype -> the side it comes from, as (sign of x, sign of y) on screen.
SUBTYPES = {"from-left": (-1, 0), "from-right": (1, 0), "from-top": (0, -1), "from-bottom": (0, 1),
            "from-top-left": (-1, -1), "from-top-right": (1, -1), "from-bottom-left": (-1, 1),
            "from-bottom-right": (1, 1)}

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
 <office:automatic-styles>
  <style:page-layout style:name="PM1"><style:page-layout-properties fo:page-width="25.4cm" fo:page-height="19.05cm"
   style:print-orientation="landscape"/></style:page-layout>
  <style:style style:name="gr1" style:family="graphic"><style:graphic-properties draw:fill="solid"
   draw:fill-color="#0000ff" draw:stroke="none"/></style:style>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
 <office:body><office:presentation>
"""
PAGE = """  <draw:page draw:name="page{n}" draw:master-page-name="Default">
   <draw:custom-shape draw:style-name="gr1" draw:id="id{n}" xml:id="id{n}" svg:x="10cm" svg:y="8cm" svg:width="5cm"
    svg:height="3cm"><draw:enhanced-geometry svg:viewBox="0 0 21600 21600" draw:type="rectangle"/></draw:custom-shape>
   <anim:par presentation:node-type="timing-root"><anim:seq presentation:node-type="main-sequence">
    <anim:par smil:begin="next"><anim:par smil:begin="0s">
     <anim:par smil:begin="0s" smil:fill="hold" presentation:node-type="on-click" presentation:preset-class="entrance"
      presentation:preset-id="ooo-entrance-fly-in" presentation:preset-sub-type="{subtype}">
      <anim:set smil:begin="0s" smil:dur="0.001s" smil:fill="hold" smil:targetElement="id{n}"
       smil:attributeName="visibility" smil:to="visible"/>
      <anim:animate smil:dur="1s" smil:fill="hold" smil:targetElement="id{n}" smil:attributeName="x"
       smil:values="{x};x" smil:keyTimes="0;1" presentation:additive="base"/>
      <anim:animate smil:dur="1s" smil:fill="hold" smil:targetElement="id{n}" smil:attributeName="y"
       smil:values="{y};y" smil:keyTimes="0;1" presentation:additive="base"/>
     </anim:par>
    </anim:par></anim:par>
   </anim:seq></anim:par>
  </draw:page>
"""
TIMES = (0, 0.25, 0.5, 0.75, 1)
TAIL = " </office:presentation></office:body>\n</office:document>\n"


def centre(kelmo, deck, slide, at, out):
    args = [kelmo, "play", deck, "--slide", str(slide), "--size", f"{WIDTH}x{HEIGHT}", "--taps", "1", "-o", out]
    if at is not None:
        args[-2:-2] = ["--at", str(at)]
    subprocess.run(args, check=True, stderr=subprocess.DEVNULL)
    image = np.array(Image.open(out).convert("RGB")).astype(int)
    blue = (image[:, :, 2] > 200) & (image[:, :, 0] < 60) & (image[:, :, 1] < 60)
    ys, xs = np.nonzero(blue)
    if not len(xs):
        return None
    return float(xs.mean()), float(ys.mean())


def main():
    kelmo, work = sys.argv[1:3]
    pages = []
    for n, (subtype, (sx, sy)) in enumerate(SUBTYPES.items(), start=1):
        x = {-1: "0-width/2", 0: "x", 1: "1+width/2"}[sx]
        y = {-1: "0-height/2", 0: "y", 1: "1+height/2"}[sy]
        pages.append(PAGE.format(n=n, subtype=subtype, x=x, y=y))
    source = os.path.join(work, "fly.fodp")
    with open(source, "w") as f:
        f.write(HEAD + "".join(pages) + TAIL)
    try:
        deck = libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]
        pdf = libreoffice.convert([deck], "pdf", work)[os.path.abspath(deck)]
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    failures = 0
    for n, (subtype, (sx, sy)) in enumerate(SUBTYPES.items(), start=1):
        rest = centre(kelmo, deck, n, None, os.path.join(work, "rest.png"))
        # Four fifths of the one-second flight: a box that starts as far
        # beyond the edge as it rests inside is on the slide by then.
        moving = centre(kelmo, deck, n, 0.8, os.path.join(work, "moving.png"))
        if rest is None or moving is None:
            print("FAIL %s: the box is not on the slide (rest %s, moving %s)" % (subtype, rest, moving))
            failures += 1
            continue
        dx, dy = moving[0] - rest[0], moving[1] - rest[1]
        ok = all((s == 0 and abs(d) < 2) or (s != 0 and d * s > 5) for s, d in ((sx, dx), (sy, dy)))
        print("%s: rest (%.0f, %.0f), at 0.8 s (%.0f, %.0f): %s" % (
            subtype, rest[0], rest[1], moving[0], moving[1], "comes from that side" if ok else "WRONG SIDE"))
        failures += 0 if ok else 1
    print("%d of %d directions fly in from their side" % (len(SUBTYPES) - failures, len(SUBTYPES)))
    cases = [(n, "fly", "entrance", subtype, side) for n, (subtype, side) in enumerate(SUBTYPES.items(), start=1)]
    failures += formula_frames(kelmo, deck, pdf, cases, work)
    failures += peeks_and_fly_outs(kelmo, work)
    return 1 if failures else 0


# LibreOffice's peek and fly-out presets: (kind, preset, subtype, the
# side the object comes from or leaves by, the PPTX presetSubtype the
# fly-out is given, as LibreOffice writes it with none).
SIDES = {"left": (-1, 0), "right": (1, 0), "top": (0, -1), "bottom": (0, 1), "top-left": (-1, -1),
         "top-right": (1, -1), "bottom-left": (-1, 1), "bottom-right": (1, 1)}
# The fly's presetSubtype words: the side it comes from or leaves by.
FLY_SUBTYPE = {"top": 1, "right": 2, "top-right": 3, "bottom": 4, "bottom-right": 6, "left": 8, "top-left": 9,
               "bottom-left": 12}
BUILDS = ([("peek", "entrance", "ooo-entrance-peek-in", "from-" + s) for s in ("left", "right", "top", "bottom")]
          + [("peek", "exit", "ooo-exit-peek-out", "from-" + s) for s in ("left", "right", "top", "bottom")]
          + [("fly", "exit", "ooo-exit-fly-out", "to-" + s) for s in SIDES])


def one_second(node):
    """NODE with LibreOffice's half-second preset stretched to a second."""
    for element in node.iter():
        for name, old, new in (("dur", "0.5", "1"), ("begin", "0.499", "0.999")):
            key = "{%s}%s" % (slide_effect_decks.NS["smil"], name)
            if element.get(key) == old:
                element.set(key, new)
    return node


def peeks_and_fly_outs(kelmo, work):
    """Peek in and out in four directions and fly-out in eight, LibreOffice's
    own preset nodes on the blue box, against the formulas' frames. The
    fly-outs' PPTX is given the presetSubtype LibreOffice leaves out."""
    presets = slide_effect_decks.effect_list()
    if not presets:
        print("SKIP peek and fly-out frames: the installed LibreOffice has no effect list")
        return 0
    pages = []
    for n, (_, kind, preset, subtype) in enumerate(BUILDS, start=1):
        node = one_second(slide_effect_decks.targeted(slide_effect_decks.pick(presets, kind, preset, subtype),
                                                      "id%d" % n))
        node.set("{%s}node-type" % slide_effect_decks.NS["presentation"], "on-click")
        effect = etree.tostring(node).decode()
        page = PAGE.format(n=n, subtype="", x="", y="")
        start = page.index("     <anim:par smil:begin=\"0s\" smil:fill")
        end = page.index("     </anim:par>\n") + len("     </anim:par>\n")
        pages.append(page[:start] + effect + "\n" + page[end:])
    source = os.path.join(work, "builds.fodp")
    with open(source, "w") as f:
        f.write(HEAD + "".join(pages) + TAIL)
    try:
        written = libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]
        pdf = libreoffice.convert([written], "pdf", work)[os.path.abspath(written)]
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    deck = os.path.join(work, "builds-subtypes.pptx")
    failures = given_fly_out_subtypes(written, deck)
    cases = [(n, effect, kind, subtype, SIDES[subtype.split("-", 1)[1]])
             for n, (effect, kind, _, subtype) in enumerate(BUILDS, start=1)]
    return failures + formula_frames(kelmo, deck, pdf, cases, work)


def given_fly_out_subtypes(source, target):
    """SOURCE's PPTX copied to TARGET with each fly-out's presetSubtype set
    from its slide's place in BUILDS; returns the failures."""
    failures = 0
    with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for item in z.infolist():
            data = z.read(item.filename)
            m = re.match(r"ppt/slides/slide(\d+)\.xml$", item.filename)
            if m and BUILDS[int(m.group(1)) - 1][2] == "ooo-exit-fly-out":
                root = etree.fromstring(data)
                side = BUILDS[int(m.group(1)) - 1][3].split("-", 1)[1]
                nodes = root.xpath("//p:cTn[@presetClass='exit'][@presetID='2']",
                                   namespaces={"p": "http://schemas.openxmlformats.org/presentationml/2006/main"})
                if len(nodes) != 1:
                    print("FAIL fly-out to %s: LibreOffice's PPTX has %d exit fly nodes, not one" % (side, len(nodes)))
                    failures += 1
                for node in nodes:
                    node.set("presetSubtype", str(FLY_SUBTYPE[side]))
                data = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            out.writestr(item, data)
    return failures


def picture(path):
    return np.array(Image.open(path).convert("RGB")).astype(int)


def play(kelmo, deck, slide, taps, out, size, frames=False):
    args = [kelmo, "play", deck, "--slide", str(slide), "--size", "%dx%d" % size, "--taps", str(taps), "-o", out]
    if frames:
        args += ["--frames", "0:1:0.25"]
    subprocess.run(args, check=True, stderr=subprocess.DEVNULL)


def moved(background, rest, box, offset):
    """BACKGROUND with the box's pixels of REST (inside BOX, x0 y0 x1 y1)
    moved by OFFSET."""
    out = background.copy()
    x0, y0, x1, y1 = box
    dx, dy = int(round(offset[0])), int(round(offset[1]))
    for y in range(y0, y1):
        ty = y + dy
        if not 0 <= ty < out.shape[0]:
            continue
        for_x = [(x, x + dx) for x in range(x0, x1) if 0 <= x + dx < out.shape[1]]
        if for_x:
            xs, txs = zip(*for_x)
            out[ty, list(txs)] = rest[y, list(xs)]
    return out


def edges(image):
    """Pixels whose 5 x 5 neighbourhood holds a step of more than 40 levels."""
    pad = np.pad(image, ((2, 2), (2, 2), (0, 0)), mode="edge")
    high = np.full(image.shape, -1)
    low = np.full(image.shape, 1000)
    for dy in range(5):
        for dx in range(5):
            part = pad[dy:dy + image.shape[0], dx:dx + image.shape[1]]
            high = np.maximum(high, part)
            low = np.minimum(low, part)
    # Channel by channel: white to blue is a step in red and green.
    return (high - low).max(axis=2) > 40


def frame_rectangle(kelmo, deck, slide, size):
    """The animated frame's rectangle in the window (x, y, width, height):
    the box widened by the frame's margin."""
    out = subprocess.run([kelmo, "play", deck, "--slide", str(slide), "--size", "%dx%d" % size, "--taps", "0",
                          "--json"], check=True, capture_output=True, text=True).stdout
    frames = json.loads(out.strip().splitlines()[-1])["frames"]
    return list(frames.values())[0]


def peek_window(background, moved_picture, view, side):
    """The peek's reference: MOVED_PICTURE seen through the window over VIEW
    (x, y, width, height) that fades out over its tenth on SIDE, BACKGROUND
    elsewhere; with the pixels not to compare: those near an edge of the
    unmasked picture or of the window."""
    h, w = background.shape[:2]
    x0, y0, vw, vh = view
    xs = np.arange(w) + 0.5 - x0
    ys = np.arange(h) + 0.5 - y0
    inside = ((xs >= 0) & (xs <= vw))[None, :] & ((ys >= 0) & (ys <= vh))[:, None]
    sx, sy = side
    if sx:
        u = (xs if sx < 0 else vw - xs) / (0.1 * vw)
        alpha = np.broadcast_to(np.clip(u, 0, 1)[None, :], (h, w))
    else:
        u = (ys if sy < 0 else vh - ys) / (0.1 * vh)
        alpha = np.broadcast_to(np.clip(u, 0, 1)[:, None], (h, w))
    alpha = np.where(inside, alpha, 0)[:, :, None]
    reference = np.rint(background + alpha * (moved_picture - background)).astype(int)
    left, top = int(round(x0)), int(round(y0))
    right, bottom = int(round(x0 + vw)), int(round(y0 + vh))
    rows = np.arange(h)[:, None]
    cols = np.arange(w)[None, :]
    near = lambda v, edge: np.abs(v - edge) <= 2  # noqa: E731
    within_x = (cols >= left - 2) & (cols <= right + 2)
    within_y = (rows >= top - 2) & (rows <= bottom + 2)
    border = ((near(cols, left) | near(cols, right)) & within_y) | ((near(rows, top) | near(rows, bottom)) & within_x)
    return reference, edges(moved_picture) | border


def formula_frames(kelmo, deck, pdf, cases, work):
    """Our frames of each case against the formulas' references, made from
    our picture at rest and from LibreOffice's; returns the failures."""
    failures = 0
    # Frames of the slide's own shape, so that no letterbox takes a part.
    with zipfile.ZipFile(deck) as z:
        sld = re.search(rb'<p:sldSz cx="(\d+)" cy="(\d+)"', z.read("ppt/presentation.xml"))
    size = (WIDTH, int(round(WIDTH * int(sld.group(2)) / int(sld.group(1)))))
    prefix = "lo-%s" % os.path.splitext(os.path.basename(pdf))[0]
    subprocess.run(["pdftoppm", "-r", "72", "-scale-to-x", str(size[0]), "-scale-to-y", str(size[1]), "-png", pdf,
                    os.path.join(work, prefix)], check=True)
    names = sorted((f for f in os.listdir(work) if f.startswith(prefix + "-") and f.endswith(".png")),
                   key=lambda f: int(f[len(prefix) + 1:-4]))
    for n, effect, kind, subtype, (sx, sy) in cases:
        entrance = kind == "entrance"
        hidden, shown = os.path.join(work, "hidden.png"), os.path.join(work, "shown.png")
        play(kelmo, deck, n, 0 if entrance else 1, hidden, size)
        play(kelmo, deck, n, 1 if entrance else 0, shown, size)
        frame = os.path.join(work, "frame%d.png")
        play(kelmo, deck, n, 1, frame, size, frames=True)
        background, ours = picture(hidden), picture(shown)
        view = frame_rectangle(kelmo, deck, n, size) if effect == "peek" else None
        theirs = picture(os.path.join(work, names[n - 1]))
        ys, xs = np.nonzero(np.abs(ours - background).max(axis=2) > 40)
        if not len(xs):
            print("FAIL %s %s %s: no box at rest" % (effect, kind, subtype))
            failures += 1
            continue
        box = (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1)
        w, h = box[2] - box[0], box[3] - box[1]
        # Where LibreOffice draws the box at rest, within a pixel of ours.
        lys, lxs = np.nonzero(np.abs(theirs - background).max(axis=2) > 40)
        lbox = (lxs.min(), lys.min(), lxs.max() + 1, lys.max() + 1) if len(lxs) else None
        if lbox is None or max(abs(a - b) for a, b in zip(box, lbox)) > 1:
            print("FAIL %s %s %s: LibreOffice's box at rest %s, ours %s" % (effect, kind, subtype, lbox, box))
            failures += 1
            continue
        # Our background with LibreOffice's box: both drawings of the box
        # over one slide.
        lo_rest = background.copy()
        lo_rest[box[1]:box[3], box[0]:box[2]] = theirs[box[1]:box[3], box[0]:box[2]]
        worst = 0.0
        for i, t in enumerate(TIMES):
            # The share of the way from the side still to go (entrance)
            # or gone (exit).
            away = 1 - t if entrance else t
            # A fly starts at -p from the near side (its centre mirrored over
            # the slide's edge) or p + the slide's extent from the far side.
            centre = ((box[0] + box[2]) / 2.0, (box[1] + box[3]) / 2.0)
            reach = [(-2 * c if s < 0 else extent if s > 0 else 0) for s, c, extent in zip((sx, sy), centre, size)]
            if effect == "peek":
                # A peek moves the frame by one and a half of its own
                # extent towards (or from) the side, behind a window fixed
                # over the frame at rest.
                reach = [1.5 * s * extent for s, extent in zip((sx, sy), view[2:])]
            offset = (reach[0] * away, reach[1] * away)
            mine = picture(frame % i)
            for name, rest in (("ours", ours), ("LibreOffice's", lo_rest)):
                reference = moved(background, rest, box, offset)
                skip = edges(reference) | edges(mine)
                if effect == "peek" and (t < 1 or not entrance):
                    reference, skip = peek_window(background, reference, view, (sx, sy))
                differ = (np.abs(mine - reference).max(axis=2) > 48) & ~skip
                share = differ.sum() / float(w * h)
                worst = max(worst, share)
                if share > 0.01:
                    print("FAIL %s %s %s at t = %g against %s picture: %.1f %% of the box's area differs" % (
                        effect, kind, subtype, t, name, 100 * share))
                    failures += 1
        print("%s %s %s: frames at %s within %.2f %% of the box's area of both references" % (
            effect, kind, subtype, ", ".join("%g" % t for t in TIMES), 100 * worst))
    return failures


if __name__ == "__main__":
    sys.exit(main())
