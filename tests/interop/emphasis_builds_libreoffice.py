"""Final states of emphasis and motion builds in a deck LibreOffice writes:
one slide, a rectangle per build, one build a click (grow 150 % and 50 %,
spin 90 degrees and 360 degrees both ways, a line and a curve path,
transparency, fill, line and object colour), written as flat ODP and converted by
LibreOffice to PPTX. lxml reads p:animScale, p:animRot, p:animMotion/@path,
p:set and p:animClr from the PPTX; kelmo dump FILE effects must read each
build's class and its float parameter (1.5, 0.5, pi/2, -2 pi, 2 pi). Then after each tap K, kelmo play -o --taps K must match
LibreOffice's drawing of a derived deck in which each played shape holds
its end state (a:ext scaled about the centre, a:rot turned, a:off moved by
the path's end times the slide's size, the fill or line in the colour a
change names), within the untouched slide's
difference plus a margin. One LibreOffice run converts the ODP, one draws
every derived deck. Last, a PPTX of a fade run twice and two zoom choices
and LibreOffice's PPT of it read the same repeat count and options.
Usage: emphasis_builds_libreoffice.py KELMO WORK_DIR"""

import copy
import math
import os
import re
import subprocess
import sys
import zipfile

import numpy as np
from lxml import etree
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gl_builds_deck as odp  # noqa: E402
import libreoffice  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
NS = {"p": P, "a": A}
WIDTH, HEIGHT = 640, 360
CHANNEL = 48
MARGIN = 0.004
q = odp.q

# (preset, element, attributes, class kelmo reads, float parameter).
BUILDS = [
    ("ooo-emphasis-grow-and-shrink", "animateTransform", {"svg:type": "scale", "smil:by": "0.5,0.5"},
     "GrowShrinkAnimation", 1.5),
    ("ooo-emphasis-grow-and-shrink", "animateTransform", {"svg:type": "scale", "smil:by": "-0.5,-0.5"},
     "GrowShrinkAnimation", 0.5),
    ("ooo-emphasis-spin", "animateTransform", {"svg:type": "rotate", "smil:by": "90"}, "SpinAnimation",
     math.pi / 2),
    ("ooo-emphasis-spin", "animateTransform", {"svg:type": "rotate", "smil:by": "-360"}, "SpinAnimation",
     -2 * math.pi),
    ("ooo-emphasis-spin", "animateTransform", {"svg:type": "rotate", "smil:by": "360"}, "SpinAnimation",
     2 * math.pi),
    ("ooo-motionpath-diagonal-down-right", "animateMotion", {"svg:path": "M 0 0 L 0.2 0.15"}, "PathAnimation",
     None),
    ("ooo-motionpath-arc-down", "animateMotion", {"svg:path": "M 0 0 C 0.1 0 0.25 0.05 0.25 0.1"}, "PathAnimation",
     None),
    # The transparency holds nothing after its run; the colour changes keep
    # the colour they name.
    ("ooo-emphasis-transparency", "set", {"smil:attributeName": "opacity", "smil:to": "0.5"},
     "TransparencyAnimation", None),
    ("ooo-emphasis-fill-color", "animateColor", {"smil:attributeName": "fillColor", "smil:to": "#c00000"},
     "FillColorAnimation", None),
    ("ooo-emphasis-line-color", "animateColor", {"smil:attributeName": "lineColor", "smil:to": "#c00000"},
     "LineColorAnimation", None),
    ("ooo-emphasis-color-blend", "animateColor", {"smil:attributeName": "fillColor", "smil:to": "#0070c0"},
     "ObjectColorAnimation", None),
]


def attribute(name):
    prefix, local = name.split(":")
    return q({"svg": odp.SVG, "smil": odp.SMIL}[prefix], local)


def write_odp(path):
    root = odp.deck([("x", "fade", None)] * len(BUILDS), "emphasis").getroot()
    # The rows the deck lays out, each the target of one build.
    seq = next(root.iter(q(odp.ANIM, "seq")))
    for index, (click, build) in enumerate(zip(seq, BUILDS)):
        effect = click[0][0]
        effect.set(q(odp.PRES, "preset-id"), build[0])
        if build[1] == "animateMotion":
            effect.set(q(odp.PRES, "preset-class"), "motion-path")
        for child in list(effect):
            effect.remove(child)
        node = etree.SubElement(effect, q(odp.ANIM, build[1]))
        node.set(q(odp.SMIL, "dur"), "0.5s")
        node.set(q(odp.SMIL, "fill"), "hold")
        node.set(q(odp.SMIL, "targetElement"), "shape%d" % index)
        for name, value in build[2].items():
            node.set(attribute(name), value)
    # Narrower rows, so that grown and turned ones stay apart.
    for rect in root.iter(q(odp.DRAW, "rect")):
        rect.set(q(odp.SVG, "width"), "3cm")
        rect.set(q(odp.SVG, "height"), "0.8cm")
        rect.set(q(odp.SVG, "x"), "8cm")
    etree.ElementTree(root).write(path, xml_declaration=True, encoding="UTF-8")


def effects_read(kelmo, pptx):
    out = subprocess.run([kelmo, "dump", pptx, "effects"], capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.splitlines():
        if line.startswith("  ") and " shape " in line:
            words = line.split()
            rows.append((words[3], float(line.split(" float ")[1].split()[0]), line))
    return rows


def slide_size(z):
    size = etree.fromstring(z.read("ppt/presentation.xml")).find("p:sldSz", NS)
    return int(size.get("cx")), int(size.get("cy"))


def targets(tree):
    """Per click effect in order: (spid, behaviour element)."""
    found = []
    for ctn in tree.iter("{%s}cTn" % P):
        if ctn.get("nodeType") != "clickEffect":
            continue
        for tag in ("animScale", "animRot", "animMotion", "animClr", "animEffect", "anim", "set"):
            node = ctn.find(".//p:%s" % tag, NS)
            if node is not None:
                found.append((node.find(".//p:spTgt", NS).get("spid"), node))
                break
    return found


def end_state(tree, found, taps, size):
    """The derived slide: each shape whose build ran holds its end."""
    for spid, node in found[:taps]:
        shape = [s for s in tree.iter("{%s}sp" % P) if s.find(".//p:cNvPr", NS).get("id") == spid][0]
        xfrm = shape.find(".//a:xfrm", NS)
        off, ext = xfrm.find("a:off", NS), xfrm.find("a:ext", NS)
        x, y, cx, cy = (int(off.get("x")), int(off.get("y")), int(ext.get("cx")), int(ext.get("cy")))
        tag = etree.QName(node).localname
        if tag == "animScale":
            by = node.find("p:by", NS)
            sx, sy = int(by.get("x")) / 100000, int(by.get("y")) / 100000
            x, y, cx, cy = x + cx * (1 - sx) / 2, y + cy * (1 - sy) / 2, cx * sx, cy * sy
        elif tag == "animClr":
            recolour(shape, node)
            continue
        elif tag not in ("animRot", "animMotion"):
            continue
        elif tag == "animRot":
            xfrm.set("rot", str((int(xfrm.get("rot", "0")) + int(node.get("by"))) % 21600000))
        else:
            numbers = [float(v) for v in re.findall(r"-?[\d.]+(?:[eE]-?\d+)?", node.get("path"))]
            x, y = x + numbers[-2] * size[0], y + numbers[-1] * size[1]
        off.set("x", str(int(round(x))))
        off.set("y", str(int(round(y))))
        ext.set("cx", str(int(round(cx))))
        ext.set("cy", str(int(round(cy))))


def recolour(shape, node):
    """The shape's fill or line in the colour the change goes to."""
    names = [n.text for n in node.iter("{%s}attrName" % P)]
    to = node.find("p:to", NS)
    if to is None or not len(to):
        raise SystemExit("animClr without a to-colour: %s" % names)
    sppr = shape.find("p:spPr", NS)
    owner = sppr if "fillcolor" in names else sppr.find("a:ln", NS)
    if owner is None:
        raise SystemExit("no line to recolour: %s" % names)
    for old in owner.findall("a:noFill", NS) + owner.findall("a:solidFill", NS) + owner.findall("a:gradFill", NS):
        owner.remove(old)
    fill = etree.Element("{%s}solidFill" % A)
    fill.append(copy.deepcopy(to[0]))
    # The fill goes where the schema has it: after the geometry, or first
    # in the line.
    geometry = [c for c in owner if etree.QName(c).localname in ("prstGeom", "custGeom")]
    if geometry:
        geometry[-1].addnext(fill)
    else:
        owner.insert(0, fill)


def raster(pdf, out):
    subprocess.run(["pdftoppm", "-png", "-f", "1", "-l", "1", "-scale-to-x", str(WIDTH), "-scale-to-y", str(HEIGHT),
                    "-singlefile", pdf, out[:-4]], check=True)
    return np.asarray(Image.open(out).convert("RGB"), np.int16)


def ours(kelmo, path, taps, out):
    subprocess.run([kelmo, "play", path, "--size", "%dx%d" % (WIDTH, HEIGHT), "--taps", str(taps), "-o", out],
                   check=True, stderr=subprocess.DEVNULL)
    return np.asarray(Image.open(out).convert("RGB"), np.int16)


def off(theirs, mine):
    """The share of pixels that differ, leaving out those within 2 of an
    edge of LibreOffice's drawing (the two smooth edges differently)."""
    strong = np.zeros(theirs.shape[:2], bool)
    strong[:, 1:] |= np.abs(np.diff(theirs, axis=1)).max(axis=2) > CHANNEL
    strong[1:, :] |= np.abs(np.diff(theirs, axis=0)).max(axis=2) > CHANNEL
    near = strong.copy()
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            near |= np.roll(np.roll(strong, dy, 0), dx, 1)
    return float(((np.abs(theirs - mine) > CHANNEL).any(axis=2) & ~near).mean())


def repeats_and_zooms(kelmo, work):
    """A PPTX of a fade run twice, a zoom Out, a zoom In Slightly and a
    fill colour change (emphasis_builds_numpy's writer), and LibreOffice's
    PPT of it: kelmo dump effects reads the same count, options and colour
    from both (the PPT's
    repeat modifier and zoom subtypes are LibreOffice's own writing); the
    failures."""
    import emphasis_builds_numpy as frames
    w, h = frames.SLIDE[0] - 2 * frames.deck.MARGIN, frames.SLIDE[1] - 2 * frames.deck.MARGIN
    pptx = frames.deck.write(kelmo, os.path.join(work, "repeats.pptx"), frames.SLIDE,
                             [("rectangle", w, h, k) for k in ("fade2", "zoomout", "zoominslightly", "fillcolor")])
    try:
        ppt = libreoffice.convert([pptx], "ppt", os.path.join(work, "ppt"))[os.path.abspath(pptx)]
    except libreoffice.PeerFailure as failure:
        return ["LibreOffice on %s: %s" % (failure.file, failure.reason)]
    want = [("FadeAnimation", "0x40000000", "2", "-"), ("ZoomAnimation", "0x40000080", "1", "-"),
            ("ZoomAnimation", "0x40010040", "1", "-"), ("FillColorAnimation", "0x00000000", "1", "C00000")]
    failures = []
    for path in (pptx, ppt):
        dump = subprocess.run([kelmo, "dump", path, "effects"], capture_output=True, text=True, check=True).stdout
        rows = [line.split() for line in dump.splitlines() if " shape " in line]
        read = [(r[3], r[4], r[r.index("repeat") + 1], r[r.index("colour") + 1] if "colour" in r else "-")
                for r in rows]
        print("%s: %s" % (os.path.basename(path), read))
        if read != want:
            failures.append("%s reads %s, not %s" % (os.path.basename(path), read, want))
    return failures


def main():
    kelmo, work = sys.argv[1:3]
    source = os.path.join(work, "emphasis.fodp")
    write_odp(source)
    try:
        deck = libreoffice.convert([source], "pptx", work)[os.path.abspath(source)]
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    failures = []
    read = effects_read(kelmo, deck)
    for (name, want_class, want), (klass, value, line) in zip([(b[0], b[3], b[4]) for b in BUILDS], read):
        print(line.strip())
        if klass != want_class or (want is not None and abs(value - want) > 1e-4):
            failures.append("%s read as %s float %s" % (name, klass, value))
    if len(read) != len(BUILDS):
        failures.append("%d effects read, not %d" % (len(read), len(BUILDS)))
    with zipfile.ZipFile(deck) as z:
        original = etree.fromstring(z.read("ppt/slides/slide1.xml"))
        size = slide_size(z)
    found = targets(original)
    tags = [etree.QName(node).localname for _, node in found]
    print("lxml reads " + " ".join(tags))
    if tags != ["animScale"] * 2 + ["animRot"] * 3 + ["animMotion"] * 2 + ["set"] + ["animClr"] * 3:
        failures.append("lxml reads the behaviours %s" % tags)
    # LibreOffice's PPTX keeps the colour changes without their colour and
    # property: they are given back from the ODP, so that kelmo plays the
    # file's colour.
    for (spid, node), build in zip(found, BUILDS):
        if etree.QName(node).localname == "animClr" and node.find("p:to", NS) is None:
            names = node.find(".//p:attrNameLst", NS)
            etree.SubElement(names, "{%s}attrName" % P).text = (
                "fillcolor" if build[2]["smil:attributeName"] == "fillColor" else "stroke.color")
            to = etree.SubElement(node, "{%s}to" % P)
            etree.SubElement(to, "{%s}srgbClr" % A).set("val", build[2]["smil:to"].lstrip("#").upper())
        if build[3] == "LineColorAnimation":
            # A line wide enough to see its colour (LibreOffice's rows have
            # none).
            shape = [sp for sp in original.iter("{%s}sp" % P) if sp.find(".//p:cNvPr", NS).get("id") == spid][0]
            line = shape.find("p:spPr/a:ln", NS)
            for child in list(line):
                line.remove(child)
            line.set("w", "127000")
            black = etree.SubElement(etree.SubElement(line, "{%s}solidFill" % A), "{%s}srgbClr" % A)
            black.set("val", "000000")
    # The 90-degree spin's shape is turned 30 degrees first: a turn adds to
    # the shape's own. kelmo plays that deck (the derived deck of no taps).
    turned = [sp for sp in original.iter("{%s}sp" % P) if sp.find(".//p:cNvPr", NS).get("id") == found[2][0]]
    turned[0].find(".//a:xfrm", NS).set("rot", "1800000")
    decks = []
    for k in range(len(found) + 1):
        tree = copy.deepcopy(original)
        end_state(tree, found, k, size)
        out = os.path.join(work, "taps%d.pptx" % k)
        with zipfile.ZipFile(deck) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
            for item in zin.infolist():
                data = zin.read(item.filename)
                if item.filename == "ppt/slides/slide1.xml":
                    data = etree.tostring(tree, xml_declaration=True, encoding="UTF-8", standalone=True)
                zout.writestr(item, data)
        decks.append(out)
    try:
        pdfs = libreoffice.convert(decks, "pdf", os.path.join(work, "pdf"))
    except libreoffice.PeerFailure as failure:
        print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
        return 1
    theirs = [raster(pdfs[os.path.abspath(d)], os.path.join(work, "lo%d.png" % k)) for k, d in enumerate(decks)]
    mine = [ours(kelmo, decks[0], k, os.path.join(work, "ours%d.png" % k)) for k in range(len(decks))]
    tolerance = off(theirs[0], mine[0])
    for k in range(len(decks)):
        share = off(theirs[k], mine[k])
        others = [off(theirs[j], mine[k]) for j in range(len(decks)) if j != k]
        print("taps %d: %.4f of pixels differ (untouched %.4f, nearest other state %.4f)" % (
            k, share, tolerance, min(others)))
        if share > tolerance + MARGIN:
            failures.append("taps %d: %.4f of pixels differ from LibreOffice's end state" % (k, share))
        elif share > min(others) and share > tolerance:
            failures.append("taps %d: nearer to another of LibreOffice's states" % k)
    failures += repeats_and_zooms(kelmo, work)
    for f in failures:
        print("FAIL " + f)
    print("FAIL" if failures else "PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
