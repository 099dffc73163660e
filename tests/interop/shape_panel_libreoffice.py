"""shape_panel_libreoffice.py KELMO WORK: see shape_panel_libreoffice.sh."""
import os
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import docx  # noqa: E402
from lxml import etree  # noqa: E402

KELMO, WORK = sys.argv[1:3]
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
O = "urn:schemas-microsoft-com:office:office"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"

# The page's fill colour (None: see-through) and its examples in pick order:
# (name, VML shape type number or element, LibreOffice's object and
# geometry, start and end arrowheads).
FILLS = ["FF8000", "7896FF", None, "FF8000"]
NINE = [("rect", "rect", ("rect", None)), ("roundRect", "roundrect", ("rect", None)),
        ("ellipse", "oval", ("circle", None)), ("rtTriangle", 6, ("custom-shape", "right-triangle")),
        ("triangle", 5, ("custom-shape", "isosceles-triangle")),
        ("rtTriangle mirrored", 6, ("custom-shape", "right-triangle")), ("diamond", 4, ("custom-shape", "diamond")),
        ("pentagon", 56, ("custom-shape", "pentagon")), ("hexagon", 9, ("custom-shape", "hexagon"))]
PRESETS = [("rightArrow", 13, "right-arrow"), ("upArrow", 68, "up-arrow"), ("leftRightArrow", 69, "left-right-arrow"),
           ("curvedLeftArrow", 103, "mso-spt103"), ("curvedRightArrow", 102, "mso-spt102"),
           ("chevron", 55, "chevron"), ("leftArrowCallout", 77, "left-arrow-callout"),
           ("notchedRightArrow", 94, "notched-right-arrow"), ("upArrowCallout", 79, "up-arrow-callout"),
           ("wedgeEllipseCallout", 63, "round-callout"), ("lightningBolt", 73, "lightning"), ("sun", 183, "sun")]


def examples():
    rows = []
    for page in range(3):
        if page == 0:
            rows.append(dict(name="text box", vml="rect", lo=("rect", None), arrows=(None, None), fill=None, line=False))
            lines = [(None, None), (None, "block")]
        else:
            lines = [(None, None), (None, "block"), ("block", "block")]
        spt = [32, 34, 38][page]
        for arrows in lines:
            rows.append(dict(name="line %d" % spt, vml=spt, lo=("custom-shape", "mso-spt%d" % spt), arrows=arrows,
                             fill="000000", line=True))
        for name, vml, lo in NINE:
            rows.append(dict(name=name, vml=vml, lo=lo, arrows=(None, None), fill=FILLS[page], line=True,
                             mirrored=name.endswith("mirrored")))
    for name, vml, lo in PRESETS:
        rows.append(dict(name=name, vml=vml, lo=("custom-shape", lo), arrows=(None, None), fill=FILLS[3], line=True))
    return rows


def steps(undo):
    out = []
    for page in range(4):
        for k in range(12):
            r, c = divmod(k, 3)
            out.append("tap-pane %d %d" % (60 + 100 * c, 55 + 95 * r))
            out.append("wait 0.1")
        if page < 3:
            out += ["drag-pane 300 440 20 440", "wait 1"]
    out += ["key Control+z"] * undo
    out.append("key Control+s")
    return "\n".join(out) + "\n"


def run(source, out, text):
    env = dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "shapes"], input=text, capture_output=True,
                          text=True, env=env)
    return done


def vml_shapes(path):
    """The VML shapes of the document, in document order, with their
    shape types resolved."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    types = {t.get("id"): t.get("{%s}spt" % O) for t in root.iter("{%s}shapetype" % V)}
    shapes = []
    for pict in root.iter("{%s}pict" % W):
        for element in pict:
            tag = etree.QName(element).localname
            if tag == "shapetype":
                continue
            kind = tag if tag != "shape" else int(types.get((element.get("type") or "").lstrip("#")) or -1)
            stroke = element.find("{%s}stroke" % V)
            fill = element.find("{%s}fill" % V)
            shapes.append(dict(kind=kind, fillcolor=(element.get("fillcolor") or "").lstrip("#").upper(),
                               filled=element.get("filled"), stroked=element.get("stroked"),
                               strokecolor=(element.get("strokecolor") or "").upper(),
                               weight=element.get("strokeweight"),
                               opacity=fill.get("opacity") if fill is not None else None,
                               start=stroke.get("startarrow") if stroke is not None else None,
                               end=stroke.get("endarrow") if stroke is not None else None,
                               flip="flip:x" in (element.get("style") or "")))
            break
    return shapes


def lo_objects(odt):
    with zipfile.ZipFile(odt) as z:
        root = etree.fromstring(z.read("content.xml"))
    styles = {}
    for style in root.iter("{%s}style" % STYLE):
        props = style.find("{%s}graphic-properties" % STYLE)
        if props is not None:
            styles[style.get("{%s}name" % STYLE)] = dict(
                fill=props.get("{%s}fill" % DRAW), colour=(props.get("{%s}fill-color" % DRAW) or "").upper(),
                opacity=props.get("{%s}opacity" % DRAW), stroke=props.get("{%s}stroke" % DRAW),
                width=props.get("{%s}stroke-width" % SVG), start=props.get("{%s}marker-start" % DRAW),
                end=props.get("{%s}marker-end" % DRAW))
    found = []
    for element in root.iter():
        if not isinstance(element.tag, str) or etree.QName(element).namespace != DRAW:
            continue
        tag = etree.QName(element).localname
        if tag not in ("custom-shape", "rect", "circle", "ellipse", "line", "connector"):
            continue
        geometry = element.find("{%s}enhanced-geometry" % DRAW)
        found.append(dict(tag=tag, type=geometry.get("{%s}type" % DRAW) if geometry is not None else None,
                          mirrored=geometry is not None and geometry.get("{%s}mirror-horizontal" % DRAW) == "true",
                          style=styles.get(element.get("{%s}style-name" % DRAW), {})))
    return found


problems = []
source = os.path.join(WORK, "blank.docx")
made = subprocess.run([KELMO, "edit", "--new", "docx", "-o", source], capture_output=True, text=True)
if made.returncode != 0:
    print("FAIL: kelmo edit --new docx: " + made.stderr[-300:])
    sys.exit(1)
picked = os.path.join(WORK, "picked.docx")
undone = os.path.join(WORK, "undone.docx")
for out, undo in ((picked, 0), (undone, 48)):
    done = run(source, out, steps(undo))
    if done.returncode != 0:
        problems.append("%s: kelmo view ended %d (%s)" % (os.path.basename(out), done.returncode, done.stderr[-300:]))
    if undo == 0 and done.stdout.count("shape ") != 48:
        problems.append("%d picks were reported, not 48: %s" % (done.stdout.count("shape "), done.stdout[-300:]))

rows = examples()
# Each pick went in at the front of the first paragraph: document order is
# the reverse of the picks.
shapes = list(reversed(vml_shapes(picked)))
if len(shapes) != 48:
    problems.append("the saved file holds %d shapes, not 48" % len(shapes))
for row, shape in zip(rows, shapes):
    want = dict(kind=row["vml"], fill=row["fill"], start=row["arrows"][0], end=row["arrows"][1])
    got = dict(kind=shape["kind"], fill=None if shape["opacity"] == "0" or shape["filled"] == "f" else shape["fillcolor"],
               start=shape["start"] if shape["start"] != "none" else None, end=shape["end"] if shape["end"] != "none" else None)
    if want != got:
        problems.append("%s: the file holds %s, want %s" % (row["name"], got, want))
    if row["line"] and (shape["stroked"] != "t" or shape["strokecolor"] != "#000000" or shape["weight"] != "1pt"):
        problems.append("%s: line %s %s %s, want a black 1pt line" % (row["name"], shape["stroked"],
                                                                     shape["strokecolor"], shape["weight"]))
    if shape["flip"] != bool(row.get("mirrored")):
        problems.append("%s: flipped %s" % (row["name"], shape["flip"]))
if vml_shapes(undone):
    problems.append("48 undo steps leave %d shapes, want none (the source's)" % len(vml_shapes(undone)))
for path in (picked, undone):
    try:
        docx.Document(path)
    except Exception as error:  # noqa: BLE001
        problems.append("python-docx cannot open %s: %s" % (os.path.basename(path), error))

outputs = libreoffice.convert([picked], "odt", os.path.join(WORK, "odt"))
objects = list(reversed(lo_objects(outputs[os.path.abspath(picked)])))
if len(objects) != 48:
    problems.append("LibreOffice shows %d objects, not 48" % len(objects))
for row, shown in zip(rows, objects):
    tag, kind = row["lo"]
    style = shown["style"]
    if shown["tag"] != tag or (kind and shown["type"] != kind):
        problems.append("%s: LibreOffice shows %s %s, want %s %s" % (row["name"], shown["tag"], shown["type"], tag, kind))
    if shown["mirrored"] != bool(row.get("mirrored")):
        problems.append("%s: LibreOffice mirrors it: %s" % (row["name"], shown["mirrored"]))
    if row["fill"] and row["fill"] != "000000":
        if style.get("fill") != "solid" or style.get("colour") != "#" + row["fill"] or style.get("opacity") not in (None, "100%"):
            problems.append("%s: LibreOffice fills it %s" % (row["name"], style))
    if row["fill"] is None and row["line"] and style.get("opacity") != "0%":
        problems.append("%s: LibreOffice shows a fill %s" % (row["name"], style))
    if row["line"] and (style.get("stroke") != "solid" or style.get("width") not in ("0.0138in", "0.035cm")):
        problems.append("%s: LibreOffice strokes it %s" % (row["name"], style))
    for end, want in (("start", row["arrows"][0]), ("end", row["arrows"][1])):
        if bool(style.get(end)) != bool(want):
            problems.append("%s: LibreOffice's %s marker %s, want %s" % (row["name"], end, style.get(end), want))
for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("48 shapes picked, saved, read by lxml, python-docx and LibreOffice; 48 undo steps leave none")
