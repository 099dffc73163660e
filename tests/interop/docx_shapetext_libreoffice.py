"""The text of DOCX text boxes as we draw it against LibreOffice's rendering.

Documents written here (python-docx and lxml): text boxes and shapes with
text (DrawingML Word shapes with and without "txBox") anchored top, middle
and bottom, with wide insets, turned by 0, 90, 180 and 270 degrees, with the
directions "vert" and "vert270", upright, flipped, wrapped and unwrapped;
every box holds words of its own. Plus every corpus DOCX whose
`kelmo dump F shapes` lists a text box, and a legacy WordArt, whose string
must be on our page (LibreOffice draws it as outlines, so it is not
compared).

`kelmo convert F out.pdf` and LibreOffice's PDF of F are compared by the
page drawing check's rules (docx_pagedraw_libreoffice.py): 1, a box's words
(lxml's w:txbxContent text, NFKC) matched between the two pages' word
lists, each in its own reading order; 2, matched words placed within
1.5 pt (for turned text, in the text's own frame: word boxes turned back
about the box's centre); 3, for turned boxes, ink inside the box's
rectangle on the page at 96 dpi at 0.93.

Which way the text of a Word shape turns. Ours, as the file asks: with the
shape (its frame's turn), by 90 more for "vert" and 90 less for "vert270",
by 180 more when the shape is flipped vertically, and kept level on the
page when "upright" is set (the direction still turning it); a body's own
"rot" turns nothing, for LibreOffice neither. Insets stay on their sides of
the shape and turn with it; upright text of a quarter-turned shape is laid
out in the shape's turned bounds. LibreOffice 7.4, measured box by box
with a matrix of text box and shape, turn 0/90/180/270/30, body rot 0/90,
the three directions and upright on and off: the text never turns with the
shape, whatever "upright" says; only the direction turns it (90 for "vert",
270 for "vert270"), except a "vert270" box turned by 90, whose text is
level; the text frame is the unturned shape, put at the top left corner of
the turned shape's bounds; and for vertical text the insets turn with the
text (the left inset above "vert" text). "txBox" changes none of this.
The file asks for ours: text turns with its shape unless "upright" is set,
a vertical flip turns it half round, insets belong to the shape's sides,
wrap "none" does not wrap, and middle-anchored text that overflows spills
both ways. `known_kind` sorts the boxes where the two therefore differ by
cause (angle, corner, insets, paragraphs, unwrapped, overflow); their words
are matched, and rules 2 and 3 are taken in each side's own frame instead
of on the page: each side's words and picture turned back by the angle its
text turns by (LibreOffice's first moved from the turned bounds' corner to
the shape's place). There the ink (rule 3), the centre of the box's words,
where they start, their lines and widths are measured, and each row must
show its cause: for an angle, ink at 0.93 and centres within 1.5 pt (once
LibreOffice's step of the insets is taken out for vertical text); for the
insets, a start moved by the step between the left and top insets; for
bottom-to-top paragraphs, LibreOffice's step between them 5 pt short of
ours; for the corner, LibreOffice's wider and fewer lines; unwrapped, our
one line against its several; overflow, our first line 5 pt above its and
its words cut. Every other box must meet rules 2 and 3 on the page.
Printed: matched/total words per anchoring and turn, the known
differences with their causes, and every failing box. The totals must stay
at or above FLOORS, which may only rise.

Editing: `kelmo edit` double-taps the first box (type-in-shape), types two
words and ends the edit; python-docx opens the saved file, lxml finds the
words in front of that box's own text, every other box as it was and every
shape's settings outside its text unchanged, every other part keeps its
bytes, and LibreOffice's PDF of the saved file holds the typed words.

Usage: docx_shapetext_libreoffice.py KELMO WORKDIR
"""

import difflib
import math
import os
import re
import shutil
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
EMU = 12700  # per point

# Measured when the floors were set; they may only rise.
FLOORS = {"words": 1.0, "xy 1.5": 1.0, "turned xy 1.5": 1.0, "ink": 0.93, "corpus words": 1.0,
          "known causes shown": 1.0}

WORDS = ["amber", "basalt", "cobalt", "dune", "ember", "fjord", "garnet", "harbor", "indigo", "jasper", "kelp",
         "lagoon", "marble", "nectar", "onyx", "pebble", "quartz", "russet", "saffron", "tundra"]


def box_words(index, count=6):
    return ["%s%d" % (WORDS[(index * 3 + k) % len(WORDS)], index) for k in range(count)]


DEFAULT_INSETS = (7.2, 3.6, 7.2, 3.6)
EVEN_INSETS = (5.4, 5.4, 5.4, 5.4)


def case(name, anchor="t", insets=DEFAULT_INSETS, turn=0, vert="horz", wrap="square", kind="box", upright=False,
         square=False, flip="", paragraphs=2, prst="rect", count=6, overflows=False):
    return {"name": name, "anchor": anchor, "insets": insets, "turn": turn, "vert": vert, "wrap": wrap, "kind": kind,
            "upright": upright, "square": square, "flip": flip, "paragraphs": paragraphs, "prst": prst,
            "count": count, "overflows": overflows}


CASES = []
for anchor in ("t", "ctr", "b"):
    CASES.append(case("anchor-%s" % anchor, anchor))
    CASES.append(case("anchor-%s-insets" % anchor, anchor, (18, 12, 18, 12)))
    CASES.append(case("shape-anchor-%s" % anchor, anchor, kind="shape"))
for vert in ("vert", "vert270"):
    CASES.append(case("dir-%s" % vert, vert=vert))
    for anchor in ("t", "ctr", "b"):
        CASES.append(case("dir-%s-even-%s" % (vert, anchor), anchor, EVEN_INSETS, vert=vert))
for anchor in ("t", "ctr", "b"):
    CASES.append(case("dir-vert270-even-%s-one" % anchor, anchor, EVEN_INSETS, vert="vert270", paragraphs=1))
# Shapes whose text lies in their preset's text box, not the whole shape.
for prst in ("ellipse", "roundRect"):
    CASES.append(case("shape-%s" % prst, "ctr", kind="shape", prst=prst))
# A triangle's text box is the lower half of its middle: two words fit, six
# (a word a line) overflow it.
CASES.append(case("shape-triangle", "ctr", kind="shape", prst="triangle", paragraphs=1, count=2))
CASES.append(case("shape-triangle-overflow", "ctr", kind="shape", prst="triangle", overflows=True))
CASES.append(case("shape-dir-vert-even", "ctr", EVEN_INSETS, vert="vert", kind="shape"))
for turn in (90, 180, 270):
    CASES.append(case("turn-%d" % turn, turn=turn))
CASES.append(case("shape-turn-90", "ctr", turn=90, kind="shape"))
CASES.append(case("turn-90-vert", turn=90, vert="vert"))
CASES.append(case("turn-180-upright", turn=180, upright=True))
CASES.append(case("shape-turn-180-upright", "b", turn=180, upright=True, kind="shape"))
CASES.append(case("turn-180-upright-vert-even", insets=EVEN_INSETS, turn=180, vert="vert", upright=True))
CASES.append(case("turn-180-flipped", turn=180, flip="V"))
CASES.append(case("flipped", flip="V"))
CASES.append(case("turn-90-upright", turn=90, upright=True))
for turn in (90, 270):
    CASES.append(case("turn-%d-upright-square" % turn, "ctr", EVEN_INSETS, turn, upright=True, square=True))
CASES.append(case("turn-90-upright-vert-square", insets=EVEN_INSETS, turn=90, vert="vert", upright=True,
                  square=True))
CASES.append(case("turn-90-vert270-square", insets=EVEN_INSETS, turn=90, vert="vert270", square=True))
CASES.append(case("turn-90-upright-vert270-square", insets=EVEN_INSETS, turn=90, vert="vert270", upright=True,
                  square=True))
# Lines of two words, well inside the frame; and one line past it.
CASES.append(case("unwrapped", wrap="none", paragraphs=3))
CASES.append(case("unwrapped-ctr", "ctr", wrap="none", paragraphs=3))
CASES.append(case("unwrapped-long", wrap="none", paragraphs=1))

DIRECTION = {"horz": 0, "vert": 90, "vert270": 270}


def our_angle(c):
    """Degrees our text turns by on the page, clockwise."""
    if c["upright"]:
        return DIRECTION[c["vert"]]
    return (c["turn"] + DIRECTION[c["vert"]] + (180 if c["flip"] == "V" else 0)) % 360


def their_angle(c):
    """Degrees LibreOffice's text turns by on the page, clockwise."""
    if c["turn"] == 90 and c["vert"] == "vert270":
        return 0
    return DIRECTION[c["vert"]]


def turned_insets(insets, quarters):
    """(left, top, right, bottom) after quarter turns clockwise: the left
    side's inset comes to the top."""
    values = list(insets)
    for _ in range(quarters % 4):
        values = [values[3], values[0], values[1], values[2]]
    return tuple(values)


KNOWN_CAUSES = {}


def known_difference(c):
    """Why LibreOffice draws this box's text otherwise than we do, or None."""
    kind = known_kind(c)
    return KNOWN_CAUSES[kind](c) if kind else None


def known_kind(c):
    """Which known difference a box shows: angle, corner, overflow,
    unwrapped, paragraphs, insets; None when none."""
    if our_angle(c) != their_angle(c):
        return "angle"
    if c["turn"] in (90, 270) and not c["square"]:
        return "corner"
    if c["overflows"]:
        return "overflow"
    if c["wrap"] == "none" and c["paragraphs"] == 1:
        return "unwrapped"
    if their_angle(c) == 270 and c["paragraphs"] > 1:
        return "paragraphs"
    lo_quarters = 0 if our_angle(c) == 0 else DIRECTION[c["vert"]] // 90
    if turned_insets(c["insets"], c["turn"] // 90) != turned_insets(c["insets"], lo_quarters):
        return "insets"
    return None


def angle_cause(c):
    if c["flip"] and not c["upright"]:
        return "flipped vertically: ours turns the text by 180, LibreOffice keeps it level"
    if c["upright"]:
        return "LibreOffice draws a vert270 box turned by 90 level, upright or not; ours keeps vert270 upright"
    return "turned with the shape by ours, kept level by LibreOffice (only the direction turns its text)"


KNOWN_CAUSES.update({
    "angle": angle_cause,
    "corner": lambda c: ("LibreOffice lays the text out on the unturned shape from its turned bounds' corner, ours "
                         "in the turned bounds"),
    "overflow": lambda c: ("text taller than its frame: ours overflows it both ways when middle-anchored, "
                           "LibreOffice starts it at the frame's top and cuts it at its end"),
    "unwrapped": lambda c: ("LibreOffice wraps a line longer than the frame though wrap is none; ours lays it out "
                            "on one line"),
    "paragraphs": lambda c: ("LibreOffice sets bottom-to-top paragraphs less than a line apart, without their "
                             "space after"),
    "insets": lambda c: ("insets: LibreOffice turns them with vertical text (the left one above vert text), ours "
                         "keep the shape's sides"),
})


def is_turned(c):
    return c["turn"] != 0 or our_angle(c) != 0


def anchor_xml(index, x, y, w, h, c):
    words = box_words(index, c["count"])
    per = len(words) // c["paragraphs"]
    lines = [" ".join(words[k:k + per]) for k in range(0, len(words), per)]
    ins = c["insets"]
    paragraphs = "".join('<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % t for t in lines)
    return (
        '<w:r xmlns:w="{W}"><w:drawing><wp:anchor xmlns:wp="{WP}" distT="0" distB="0" distL="0" distR="0" '
        'simplePos="0" relativeHeight="{z}" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
        '<wp:simplePos x="0" y="0"/>'
        '<wp:positionH relativeFrom="page"><wp:posOffset>{x}</wp:posOffset></wp:positionH>'
        '<wp:positionV relativeFrom="page"><wp:posOffset>{y}</wp:posOffset></wp:positionV>'
        '<wp:extent cx="{w}" cy="{h}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="{id}" name="Text Box {id}"/><wp:cNvGraphicFramePr/>'
        '<a:graphic xmlns:a="{A}"><a:graphicData uri="{WPS}"><wps:wsp xmlns:wps="{WPS}">'
        '<wps:cNvSpPr{tx}/><wps:spPr><a:xfrm rot="{rot}"{flip}><a:off x="0" y="0"/><a:ext cx="{w}" cy="{h}"/>'
        '</a:xfrm><a:prstGeom prst="{prst}"><a:avLst/></a:prstGeom><a:noFill/>'
        '<a:ln w="6350"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr>'
        '<wps:txbx><w:txbxContent>{paras}</w:txbxContent></wps:txbx>'
        '<wps:bodyPr rot="0" vert="{vert}" wrap="{wrap}" lIns="{l}" tIns="{t}" rIns="{r}" bIns="{b}" '
        'anchor="{anchor}" anchorCtr="0"{upright}><a:noAutofit/></wps:bodyPr>'
        '</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>').format(
        W=W, WP=WP, A=A, WPS=WPS, z=251658240 + index, x=int(x * EMU), y=int(y * EMU), w=int(w * EMU),
        h=int(h * EMU), id=index + 1, rot=c["turn"] * 60000, paras=paragraphs, vert=c["vert"], wrap=c["wrap"],
        l=int(ins[0] * EMU), t=int(ins[1] * EMU), r=int(ins[2] * EMU), b=int(ins[3] * EMU), anchor=c["anchor"],
        tx=' txBox="1"' if c["kind"] == "box" else "", flip=' flipV="1"' if c["flip"] == "V" else "",
        upright=' upright="1"' if c["upright"] else "", prst=c["prst"])


PER_PAGE = 12


def generate(path):
    """One document holding every case, twelve boxes a page; answers each
    box's (words, rectangle in points, page index, case)."""
    import docx
    document = docx.Document()
    boxes = []
    paragraph = None
    for index, c in enumerate(CASES):
        if index % PER_PAGE == 0:
            if paragraph is not None:
                document.add_page_break()
            paragraph = document.add_paragraph()
        col, row = index % 3, (index % PER_PAGE) // 3
        w, h = (110, 110) if c["square"] else (140, 110)
        x, y = 60 + col * 170, 60 + row * 170
        paragraph._p.append(etree.fromstring(anchor_xml(index, x, y, w, h, c)))
        c["rect"] = (x, y, w, h)
        boxes.append((box_words(index, c["count"]), (x, y, w, h), index // PER_PAGE, c))
    document.save(path)
    return boxes


def corpus_boxes(kelmo):
    """Corpus DOCX files whose shapes list holds a text box, with each box's
    words from lxml's reading of w:txbxContent."""
    found = []
    folder = kelmo_check.corpus_dir()
    if not kelmo_check.available(folder):
        return found
    paths = [path for _, path in kelmo_check.files(folder, "docx")]
    # One kelmo for every file: a busy machine starts programs slowly.
    listings = kelmo_check.batch(kelmo, [["dump", path, "shapes"] for path in paths])
    for path, shapes in zip(paths, listings):
        if shapes.returncode != 0 or not re.search(rb"^\s+para ", shapes.stdout, re.M):
            continue
        import zipfile
        try:
            with zipfile.ZipFile(path) as z:
                root = etree.fromstring(z.read("word/document.xml"))
        except Exception:
            continue
        words = []
        for content in root.iter("{%s}txbxContent" % W):
            # A box inside the fallback of an alternate content is the same box.
            if any(etree.QName(a).localname == "Fallback" for a in content.iterancestors()):
                continue
            text = " ".join("".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in content.iter("{%s}p" % W))
            words.extend(unicodedata.normalize("NFKC", text).split())
        if words:
            found.append((path, words))
    return found


def word_boxes(pdf):
    """Per page: (text, xMin, yMin, xMax, yMax) of every word, NFKC."""
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            text = unicodedata.normalize("NFKC", "".join(w.itertext())).strip()
            if text:
                words.append((text, float(w.get("xmin")), float(w.get("ymin")), float(w.get("xmax")),
                              float(w.get("ymax"))))
        pages.append(words)
    return pages


def own_frame(words, centre, angle, shift=(0, 0)):
    """Word boxes turned back by angle about centre, then moved by shift:
    (text, x, middle y) of each box's level top left, as rule 1 takes
    them."""
    cx, cy = centre
    t = math.radians(-angle)
    c, s = round(math.cos(t), 9), round(math.sin(t), 9)
    out = []
    for text, x0, y0, x1, y1 in words:
        xs, ys = [], []
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            dx, dy = x - cx, y - cy
            xs.append(cx + dx * c - dy * s + shift[0])
            ys.append(cy + dx * s + dy * c + shift[1])
        out.append((text, min(xs), (min(ys) + max(ys)) / 2))
    return out


def centre_of(box):
    x, y, w, h = box
    return (x + w / 2, y + h / 2)


def bounds_shift(box, c):
    """From the turned shape's bounds' top left corner to the shape's own."""
    x, y, w, h = box
    cx, cy = centre_of(box)
    bw, bh = (h, w) if c["turn"] in (90, 270) else (w, h)
    return (x - (cx - bw / 2), y - (cy - bh / 2))


S96 = 96 / 72.0


def page_ink(ours, theirs, box, c):
    """Rule 3 on the box's rectangle on the page (its turned bounds, 3 px
    in, so the outline both draw is left out): the share of ink near the
    other's, the smaller of both ways; None when either drew nothing."""
    cx, cy = centre_of(box)
    bw, bh = (box[3], box[2]) if c["turn"] in (90, 270) else (box[2], box[3])
    x0, y0 = int(round((cx - bw / 2) * S96)) + 3, int(round((cy - bh / 2) * S96)) + 3
    x1, y1 = int(round((cx + bw / 2) * S96)) - 3, int(round((cy + bh / 2) * S96)) - 3
    a, b = ours[y0:y1, x0:x1], theirs[y0:y1, x0:x1]
    if not a.any() or not b.any():
        return None
    return min(pagedraw.near(a, b), pagedraw.near(b, a))


def lo_shift(c):
    """From where LibreOffice puts a box's text frame to the unturned
    shape's place: its bounds' corner when turned by a quarter."""
    return bounds_shift(c["rect"], c) if c["turn"] in (90, 270) else (0, 0)


def own_frame_ink(ours, theirs, box, c, moved=(0, 0)):
    """Rule 3 in the box's own frame: each picture turned back by the angle
    its text turns by (LibreOffice's first moved from the turned bounds'
    corner, and after by moved, in points), on the box's rectangle in that
    frame, 3 px in; the bands of both outlines blanked in both."""
    import numpy
    x, y, w, h = box
    side = int(math.ceil(math.hypot(w, h) * S96)) + 24
    half = side // 2
    cx, cy = int(round(centre_of(box)[0] * S96)), int(round(centre_of(box)[1] * S96))

    def crop(image):
        out = numpy.zeros((side, side), dtype=bool)
        y0, x0 = cy - half, cx - half
        ys, xs = max(0, y0), max(0, x0)
        ye, xe = min(image.shape[0], y0 + side), min(image.shape[1], x0 + side)
        out[ys - y0:ye - y0, xs - x0:xe - x0] = image[ys:ye, xs:xe]
        return out

    def outline(bw, bh):
        band = numpy.zeros((side, side), dtype=bool)
        for edge in (half - bw / 2, half + bw / 2):
            band[:, max(0, int(edge) - 3):int(edge) + 4] = True
        for edge in (half - bh / 2, half + bh / 2):
            band[max(0, int(edge) - 3):int(edge) + 4, :] = True
        return band

    def quarters(angle):
        return int(round(angle / 90)) % 4

    turned = c["turn"] in (90, 270)
    # Both draw the shape's outline turned on the page.
    page_outline = outline(h * S96, w * S96) if turned else outline(w * S96, h * S96)
    # Clockwise turns of k quarters undone by k counter-clockwise ones.
    a = numpy.rot90(crop(ours) & ~page_outline, k=quarters(our_angle(c)))
    shift = lo_shift(c)
    dx, dy = int(round(shift[0] * S96)), int(round(shift[1] * S96))
    b = numpy.roll(crop(theirs) & ~page_outline, (dy, dx), axis=(0, 1))
    b = numpy.rot90(b, k=quarters(their_angle(c)))
    b = numpy.roll(b, (int(round(moved[1] * S96)), int(round(moved[0] * S96))), axis=(0, 1))
    # The box in our text's frame.
    bw, bh = (h, w) if (c["turn"] - our_angle(c)) % 180 == 90 else (w, h)
    fx0, fy0 = int(half - bw * S96 / 2) + 3, int(half - bh * S96 / 2) + 3
    fx1, fy1 = int(half + bw * S96 / 2) - 3, int(half + bh * S96 / 2) - 3
    a, b = a[fy0:fy1, fx0:fx1], b[fy0:fy1, fx0:fx1]
    if not a.any() or not b.any():
        return 0.0
    return min(pagedraw.near(a, b), pagedraw.near(b, a))


def own_boxes(page_words, wanted, centre, angle, shift=(0, 0)):
    """The box's words turned back by angle about centre after moving by
    shift: (text, x0, y0, x1, y1) of each level box."""
    cx, cy = centre
    t = math.radians(-angle)
    co, si = round(math.cos(t), 9), round(math.sin(t), 9)
    out = []
    for text, x0, y0, x1, y1 in page_words:
        if text not in wanted:
            continue
        xs, ys = [], []
        for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            dx, dy = x + shift[0] - cx, y + shift[1] - cy
            xs.append(cx + dx * co - dy * si)
            ys.append(cy + dx * si + dy * co)
        out.append((text, min(xs), min(ys), max(xs), max(ys)))
    return out


def block(boxes):
    """Bounds, centre, line tops and word count of a box's words in their
    own frame; None without words."""
    if not boxes:
        return None
    x0, y0 = min(b[1] for b in boxes), min(b[2] for b in boxes)
    x1, y1 = max(b[3] for b in boxes), max(b[4] for b in boxes)
    tops = []
    for b in sorted(boxes, key=lambda b: b[2]):
        if not tops or b[2] - tops[-1] > 3:
            tops.append(b[2])
    return {"x0": x0, "y0": y0, "x1": x1, "y1": y1, "centre": ((x0 + x1) / 2, (y0 + y1) / 2), "tops": tops,
            "count": len(boxes)}


def measure_known(c, words, ours_page, theirs_page, ours_ink, theirs_ink):
    """Each side's text in its own frame, measured for the cause of a known
    difference: (printed measures, whether they show that cause)."""
    wanted = set(words)
    centre = centre_of(c["rect"])
    our_boxes = own_boxes(ours_page, wanted, centre, our_angle(c))
    their_boxes = own_boxes(theirs_page, wanted, centre, their_angle(c), lo_shift(c))
    ours, theirs = block(our_boxes), block(their_boxes)
    if ours is None or theirs is None:
        return "no words to measure", False
    have_ink = ours_ink is not None and theirs_ink is not None
    ink = own_frame_ink(ours_ink, theirs_ink, c["rect"], c) if have_ink else 0.0
    dx, dy = ours["centre"][0] - theirs["centre"][0], ours["centre"][1] - theirs["centre"][1]
    start = (ours["x0"] - theirs["x0"], ours["y0"] - theirs["y0"])
    text = "own frame: ink %.3f, centre %+.1f %+.1f pt, text start %+.1f %+.1f pt, lines %d/%d, width %.1f/%.1f" % (
        ink, dx, dy, start[0], start[1], len(ours["tops"]), len(theirs["tops"]), ours["x1"] - ours["x0"],
        theirs["x1"] - theirs["x0"])
    # LibreOffice puts the left inset above vertical text and the top one
    # on its right: its text starts that much elsewhere on both axes.
    inset_step = abs(c["insets"][0] - c["insets"][1]) if c["vert"] != "horz" else 0
    kind = known_kind(c)
    if kind == "angle":
        if inset_step and max(abs(start[0]), abs(start[1])) > 1.5:
            # Turned back, the texts coincide once the insets' step is
            # taken out.
            moved = (math.copysign(inset_step, start[0]), math.copysign(inset_step, start[1]))
            ink = own_frame_ink(ours_ink, theirs_ink, c["rect"], c, moved) if have_ink else 0.0
            dx, dy = dx - moved[0], dy - moved[1]
            text += ", insets' step %.1f pt taken out: ink %.3f, centre %+.1f %+.1f pt" % (inset_step, ink, dx, dy)
        good = ink >= 0.93 and max(abs(dx), abs(dy)) <= 1.5
    elif kind == "corner":
        # LibreOffice wraps on the unturned shape: wider lines, fewer of them.
        good = theirs["x1"] - theirs["x0"] > ours["x1"] - ours["x0"] + 10 and len(theirs["tops"]) < len(ours["tops"])
    elif kind == "insets":
        text += " (the insets' step %.1f pt)" % inset_step
        good = inset_step > 0 and all(abs(abs(v) - inset_step) <= 1.5 for v in start)
    elif kind == "paragraphs":
        per = len(words) // c["paragraphs"]
        steps = []
        for boxes in (our_boxes, their_boxes):
            tops = {b[0]: b[2] for b in boxes}
            steps.append(tops.get(words[per], 0) - tops.get(words[per - 1], 0))
        text += ", paragraph step %.1f/%.1f pt" % tuple(steps)
        good = steps[1] < steps[0] - 5 and len(ours["tops"]) == len(theirs["tops"])
    elif kind == "unwrapped":
        good = len(ours["tops"]) == 1 and len(theirs["tops"]) > 1
    elif kind == "overflow":
        frame_top = c["rect"][1]
        text += ", first line %+.1f/%+.1f pt from the shape's top, words %d/%d" % (
            ours["y0"] - frame_top, theirs["y0"] - frame_top, ours["count"], theirs["count"])
        good = ours["y0"] < theirs["y0"] - 5 and theirs["count"] < ours["count"]
    else:
        good = False
    return text, good


def matched_words(their_pages, our_pages, wanted):
    """Rule 1 on a box: each page's words of the box (both word lists
    narrowed to the box's words, in the box's reading order: by line, then
    along it) aligned; the matched pairs with both positions."""
    wanted = set(wanted)
    out = []
    for number, their_words in enumerate(their_pages):
        our_words = our_pages[number] if number < len(our_pages) else []
        # A box's own reading order: by line, then along it.
        theirs = sorted((w for w in their_words if w[0] in wanted), key=lambda w: (round(w[2]), w[1]))
        ours = sorted((w for w in our_words if w[0] in wanted), key=lambda w: (round(w[2]), w[1]))
        matcher = difflib.SequenceMatcher(None, [w[0] for w in theirs], [w[0] for w in ours], autojunk=False)
        for block in matcher.get_matching_blocks():
            for k in range(block.size):
                out.append((theirs[block.a + k], ours[block.b + k]))
    return out


TYPED = ["zephyr", "quillwort"]


def txbx_texts(root):
    """The text of each w:txbxContent of a document tree, paragraphs joined
    by newlines."""
    return ["\n".join("".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in c.iter("{%s}p" % W))
            for c in root.iter("{%s}txbxContent" % W)]


def shapes_without_text(root):
    """Each Word shape of a document tree serialized without its text box
    content: what an edit of the text must leave as it was."""
    out = []
    for shape in root.iter("{%s}wsp" % WPS):
        copy = etree.fromstring(etree.tostring(shape))
        for content in list(copy.iter("{%s}txbxContent" % W)):
            content.getparent().remove(content)
        out.append(etree.tostring(copy, method="c14n"))
    return out


def edit_check(kelmo, source, work):
    """The failures of the editing check."""
    import zipfile
    import docx
    edited = os.path.join(work, "edited.docx")
    result = subprocess.run([kelmo, "edit", source, "-o", edited, "-e",
                             'type-in-shape 0 0pt 0pt "%s "' % " ".join(TYPED)], capture_output=True, timeout=300)
    if result.returncode != 0:
        return ["edit: kelmo edit failed: %s" % result.stderr.decode(errors="replace")]
    failures = []
    after = [""]
    docx.Document(edited)
    with zipfile.ZipFile(source) as a, zipfile.ZipFile(edited) as b:
        old_root = etree.fromstring(a.read("word/document.xml"))
        new_root = etree.fromstring(b.read("word/document.xml"))
        before, after = txbx_texts(old_root), txbx_texts(new_root)
        if len(before) != len(after):
            failures.append("edit: %d boxes before, %d after" % (len(before), len(after)))
        elif after[0] != " ".join(TYPED) + " " + before[0]:
            failures.append("edit: the first box reads %r" % after[0][:80])
        elif after[1:] != before[1:]:
            failures.append("edit: another box changed")
        if shapes_without_text(old_root) != shapes_without_text(new_root):
            failures.append("edit: a shape's settings (outside its text) changed")
        for name in a.namelist():
            if name != "word/document.xml" and (name not in b.namelist() or a.read(name) != b.read(name)):
                failures.append("edit: part %s changed" % name)
    pdf = libreoffice.convert([edited], "pdf", os.path.join(work, "lo-edited"), timeout=300).get(edited)
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode() if pdf else ""
    if not all(w in text for w in TYPED):
        failures.append("edit: LibreOffice's PDF of the saved file lacks the typed words")
    print(("FAIL " if failures else "ok   ") + "edited box: %r" % after[0][:60] if after else "")
    return failures


WORDART = "zanzibarwordart"


def wordart_check(kelmo, work):
    """The failures of a legacy WordArt (a VML text path shape) drawn by
    ours: its string must be on the page. LibreOffice draws such text as
    outlines, leaving no words in its PDF to match."""
    import docx
    V, O = "urn:schemas-microsoft-com:vml", "urn:schemas-microsoft-com:office:office"
    document = docx.Document()
    paragraph = document.add_paragraph("before")
    paragraph._p.append(etree.fromstring(
        '<w:r xmlns:w="%s" xmlns:v="%s" xmlns:o="%s"><w:pict>'
        '<v:shapetype id="_x0000_t136" coordsize="21600,21600" o:spt="136" adj="10800" '
        'path="m@7,l@8,m@5,21600l@6,21600e"><v:path textpathok="t" o:connecttype="custom"/>'
        '<v:textpath on="t" fitshape="t"/></v:shapetype>'
        '<v:shape id="wordart" type="#_x0000_t136" style="position:absolute;margin-left:72pt;margin-top:72pt;'
        'width:300pt;height:60pt;z-index:1" fillcolor="black" stroked="f">'
        '<v:textpath style="font-family:&quot;Arial&quot;" trim="t" fitpath="t" string="%s"/></v:shape>'
        '</w:pict></w:r>' % (W, V, O, WORDART)))
    path, pdf = os.path.join(work, "wordart.docx"), os.path.join(work, "wordart.pdf")
    document.save(path)
    result = subprocess.run([kelmo, "convert", path, pdf], capture_output=True, timeout=300)
    if result.returncode != 0:
        return ["wordart: kelmo convert failed: %s" % result.stderr.decode(errors="replace")]
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode()
    print(("ok   " if WORDART in text else "FAIL ") + "WordArt string drawn")
    return [] if WORDART in text else ["wordart: our PDF lacks the WordArt's string"]


def main():
    kelmo, work = sys.argv[1:3]
    work = os.path.abspath(work)
    generated = os.path.join(work, "shapetext.docx")
    boxes = generate(generated)
    pages = max(page for _, _, page, _ in boxes) + 1
    corpus = []
    # Copies under names of their own: two corpus files may share a name.
    for number, (source, words) in enumerate(corpus_boxes(kelmo)):
        copy = os.path.join(work, "corpus-%d.docx" % number)
        shutil.copyfile(source, copy)
        corpus.append((copy, words, os.path.basename(source)))
    paths = [generated] + [p for p, _, _ in corpus]
    theirs = libreoffice.convert(paths, "pdf", os.path.join(work, "lo"), timeout=600, missing_ok=True)
    jobs = []
    for i, path in enumerate(paths):
        jobs.append(["convert", path, os.path.join(work, "ours-%d.pdf" % i)])
    for page in range(pages):
        jobs.append(["convert", generated, os.path.join(work, "ours-page-%d.png" % page), "--page", str(page + 1),
                     "--dpi", "96"])
    results = kelmo_check.batch(kelmo, jobs)
    failures = []
    totals = {}

    def add(key, good, count):
        g, c = totals.get(key, (0, 0))
        totals[key] = (g + good, c + count)

    for i, path in enumerate(paths):
        if results[i].returncode != 0:
            failures.append("%s: kelmo convert failed: %s" % (path, results[i].stderr.decode(errors="replace")))
    if not theirs.get(generated) or results[0].returncode != 0:
        print("\n".join(failures) or "LibreOffice wrote no PDF of the generated document")
        return 1
    their_boxes = word_boxes(theirs[generated])
    our_boxes = word_boxes(os.path.join(work, "ours-0.pdf"))
    # As PGM: a PNG's pixels, without compressing each page only to read it.
    subprocess.run(["pdftoppm", "-r", "96", "-gray", theirs[generated], os.path.join(work, "lo-page")])
    lo_png = sorted(p for p in os.listdir(work) if p.startswith("lo-page"))
    our_ink, their_ink = [], []
    for page in range(pages):
        ours_ok = results[len(paths) + page].returncode == 0
        our_ink.append(pagedraw.ink(os.path.join(work, "ours-page-%d.png" % page)) if ours_ok else None)
        their_ink.append(pagedraw.ink(os.path.join(work, lo_png[page])) if page < len(lo_png) else None)
    known = []
    for words, rect, page, c in boxes:
        theirs_page = their_boxes[page] if page < len(their_boxes) else []
        ours_page = our_boxes[page] if page < len(our_boxes) else []
        present = [w for w in words if any(t[0] == w for t in theirs_page)]
        centre = centre_of(rect)
        # Each side's words in the text's own reading frame.
        pairs = matched_words([own_frame(theirs_page, centre, their_angle(c))],
                              [own_frame(ours_page, centre, our_angle(c))], words)
        turned = is_turned(c)
        key = "anchor %s turn %d %s%s%s%s%s" % (
            c["anchor"], c["turn"], c["vert"], " upright" if c["upright"] else "", " flipped" if c["flip"] else "",
            " unwrapped" if c["wrap"] == "none" else "", "" if c["prst"] == "rect" else " " + c["prst"])
        add("words", len(pairs), len(present))
        add(key, len(pairs), len(present))
        line = "%-31s words %d/%d" % (c["name"], len(pairs), len(present))
        bad = len(present) == 0 or len(pairs) < len(present)
        cause = known_difference(c)
        if cause:
            measured, shown = measure_known(c, words, ours_page, theirs_page, our_ink[page], their_ink[page])
            known.append((c["name"], cause, measured))
            line += " known (%s), %s" % (known_kind(c), measured)
            add("known causes shown", 1 if shown else 0, 1)
            if not shown:
                line += ": the measures do not show the known cause"
                bad = True
        else:
            near = sum(1 for (_, tx, ty), (_, ox, oy) in pairs if max(abs(tx - ox), abs(ty - oy)) <= 1.5)
            add("turned xy 1.5" if turned else "xy 1.5", near, len(pairs))
            line += " xy1.5 %d/%d" % (near, len(pairs))
            bad = bad or near < len(pairs)
            if turned:
                score = None
                if our_ink[page] is not None and their_ink[page] is not None:
                    score = page_ink(our_ink[page], their_ink[page], rect, c)
                add("ink", score or 0, 1)
                line += " ink %s" % ("none" if score is None else "%.3f" % score)
                bad = bad or score is None or score < 0.93
        print(("FAIL " if bad else "ok   ") + line)
        if bad:
            failures.append(c["name"])
    for path, words, shown in corpus:
        i = paths.index(path)
        if path not in theirs or results[i].returncode != 0:
            continue
        pairs = matched_words(pagedraw.bbox_pages(theirs[path]),
                              pagedraw.bbox_pages(os.path.join(work, "ours-%d.pdf" % i)), words)
        present = {w[0] for page in pagedraw.bbox_pages(theirs[path]) for w in page}
        count = len([w for w in set(words) if w in present])
        got = len({t[0] for t, _ in pairs})
        add("corpus words", got, count)
        print(("FAIL " if got < count else "ok   ") + "%s box words %d/%d" % (shown, got, count))
    print("Known differences (words matched; rules 2 and 3 in each side's own frame, measured for the cause):")
    for name, cause, measured in known:
        print("  %-31s %s\n  %-31s %s" % (name, cause, "", measured))
    ok = True
    for key in sorted(totals):
        good, count = totals[key]
        rate = good / count if count else 1.0
        floor = FLOORS.get(key, 0)
        print("%-48s %.4f over %d (floor %.2f)" % (key, rate, count, floor))
        if rate + 1e-9 < floor:
            ok = False
    failures.extend(edit_check(kelmo, generated, work))
    failures.extend(wordart_check(kelmo, work))
    hard = [f for f in failures if "kelmo convert failed" in f or f.startswith(("edit:", "wordart:"))]
    for line in hard:
        print("  " + line)
    return 0 if ok and not hard else 1


if __name__ == "__main__":
    sys.exit(main())
