"""The style page's examples against LibreOffice's drawing of the same six
variations (see style_examples_libreoffice.sh).

source IN OUT: the deck with the freeform's text taken off.
variations SOURCE EXAMPLES OURS OUT: a deck of the six variations, each
  at the example's shape size, on the example page's background colour.
compare EXAMPLES OURS LO: silhouettes and inner colours, example by example.
canvas EXAMPLES OURS CANVAS: the examples against kelmo convert's drawing of
  the variation deck at 72 dpi (a pixel a point, as the examples): every
  pixel within 8 a channel.
"""

import copy
import io
import sys
import zipfile

import numpy
from lxml import etree
from PIL import Image

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
SLIDE = "ppt/slides/slide1.xml"
EMU = 12700
# Where a shape's copy sits in its example, in points.
SHAPE_X, SHAPE_Y, SHAPE_W, SHAPE_H = 10, 5, 90, 85
# Where variation K goes on the variation slide, in points.
GRID_X, GRID_Y, STEP_X, STEP_Y = 60, 40, 160, 130
DPI = 144
MARGIN = 6


def rewrite(source, out, change):
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == SLIDE:
                root = etree.fromstring(data)
                change(root)
                data = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            zout.writestr(item, data)


def freeform(root):
    tree = root.find(".//{%s}spTree" % P)
    for shape in tree.findall("{%s}sp" % P):
        if shape.find(".//{%s}custGeom" % A) is not None:
            return tree, shape
    raise SystemExit("FAIL: the source slide has no freeform")


def take_text_off(root):
    _, shape = freeform(root)
    for paragraph in shape.iter("{%s}p" % A):
        for run in paragraph.findall("{%s}r" % A):
            paragraph.remove(run)


def examples(path):
    found = []
    for line in open(path):
        words = line.split()
        if len(words) == 6 and words[0] == "example":
            found.append(tuple(float(w) for w in words[2:]))
    if len(found) != 6:
        raise SystemExit("FAIL: kelmo view printed %d examples, want 6:\n%s" % (len(found), open(path).read()))
    return found


def solid(colour):
    fill = etree.Element("{%s}solidFill" % A)
    etree.SubElement(fill, "{%s}srgbClr" % A, val=colour)
    return fill


def outline(width, colour):
    ln = etree.Element("{%s}ln" % A)
    if colour is None:
        etree.SubElement(ln, "{%s}noFill" % A)
    else:
        ln.set("w", str(width))
        ln.append(solid(colour))
    return ln


# The example page's six looks: fill (None for none) and outline.
LOOKS = [("008080", (0, None)), ("008000", (0, None)), ("800000", (0, None)), ("8040C8", (0, None)),
         ("4F81BD", (3 * EMU, "FFFFFF")), (None, (1 * EMU, "000000"))]


def variations(source, listed, ours, out):
    found = examples(listed)
    x, y, _, _ = found[0]
    background = numpy.asarray(Image.open(ours).convert("RGB"))[int(y) + 2, int(x) + 2]
    colour = "%02X%02X%02X" % tuple(int(c) for c in background)

    def change(root):
        tree, shape = freeform(root)
        for child in list(tree):
            if etree.QName(child).localname in ("sp", "pic", "cxnSp", "grpSp", "graphicFrame"):
                tree.remove(child)
        common = root.find("{%s}cSld" % P)
        bg = etree.Element("{%s}bg" % P)
        bgpr = etree.SubElement(bg, "{%s}bgPr" % P)
        bgpr.append(solid(colour))
        etree.SubElement(bgpr, "{%s}effectLst" % A)
        old = common.find("{%s}bg" % P)
        if old is not None:
            common.remove(old)
        common.insert(0, bg)
        for k, (fill, (width, line)) in enumerate(LOOKS):
            made = copy.deepcopy(shape)
            made.find(".//{%s}cNvPr" % P).set("id", str(100 + k))
            sppr = made.find("{%s}spPr" % P)
            xfrm = sppr.find("{%s}xfrm" % A)
            xfrm.find("{%s}off" % A).attrib.update({"x": str(cell(k)[0] * EMU), "y": str(cell(k)[1] * EMU)})
            xfrm.find("{%s}ext" % A).attrib.update({"cx": str(SHAPE_W * EMU), "cy": str(SHAPE_H * EMU)})
            for old in sppr:
                if etree.QName(old).localname in ("solidFill", "noFill", "gradFill", "ln"):
                    sppr.remove(old)
            sppr.append(solid(fill) if fill else etree.Element("{%s}noFill" % A))
            sppr.append(outline(width, line))
            tree.append(made)

    rewrite(source, out, change)


def cell(k):
    return GRID_X + (k % 2) * STEP_X, GRID_Y + (k // 2) * STEP_Y


def silhouette(rgb, background):
    # Everything not reached from the border through background pixels.
    ink = numpy.abs(rgb.astype(int) - background.astype(int)).sum(axis=2) > 40
    outside = numpy.zeros_like(ink)
    outside[0, :] = outside[-1, :] = outside[:, 0] = outside[:, -1] = True
    outside &= ~ink
    while True:
        grown = outside.copy()
        grown[1:, :] |= outside[:-1, :]
        grown[:-1, :] |= outside[1:, :]
        grown[:, 1:] |= outside[:, :-1]
        grown[:, :-1] |= outside[:, 1:]
        grown &= ~ink
        if (grown == outside).all():
            return ~outside
        outside = grown


def eroded(mask, times):
    for _ in range(times):
        inner = mask.copy()
        inner[1:, :] &= mask[:-1, :]
        inner[:-1, :] &= mask[1:, :]
        inner[:, 1:] &= mask[:, :-1]
        inner[:, :-1] &= mask[:, 1:]
        mask = inner
    return mask


def compare(listed, ours_path, lo_path):
    ours = numpy.asarray(Image.open(ours_path).convert("RGB"))
    lo_page = Image.open(lo_path).convert("RGB")
    failures = []
    for k, (x, y, _, _) in enumerate(examples(listed)):
        x0, y0 = int(round(x)) + SHAPE_X - MARGIN, int(round(y)) + SHAPE_Y - MARGIN
        size = (SHAPE_W + 2 * MARGIN, SHAPE_H + 2 * MARGIN)
        mine = ours[y0:y0 + size[1], x0:x0 + size[0]]
        lx, ly = cell(k)
        box = [int(round(v * DPI / 72)) for v in (lx - MARGIN, ly - MARGIN, lx + SHAPE_W + MARGIN,
                                                  ly + SHAPE_H + MARGIN)]
        theirs = numpy.asarray(lo_page.crop(box).resize(size, Image.BOX))
        background = mine[1, 1]
        a, b = silhouette(mine, background), silhouette(theirs, background)
        iou = (a & b).sum() / max(1, (a | b).sum())
        inner = eroded(a & b, 4)
        if inner.sum() < 100:
            failures.append("example %d: no inner area (%d px)" % (k, inner.sum()))
            continue
        mean_ours = mine[inner].mean(axis=0)
        mean_lo = theirs[inner].mean(axis=0)
        gap = numpy.abs(mean_ours - mean_lo).max()
        print("example %d IoU %.3f inner ours %s LibreOffice %s" % (
            k, iou, "/".join("%.1f" % c for c in mean_ours), "/".join("%.1f" % c for c in mean_lo)))
        if iou < 0.9:
            failures.append("example %d: silhouettes IoU %.3f < 0.9" % (k, iou))
        if gap > 3:
            failures.append("example %d: inner colours %.1f apart" % (k, gap))
    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("OK: six examples against LibreOffice's drawing")


def canvas(listed, ours_path, canvas_path):
    ours = numpy.asarray(Image.open(ours_path).convert("RGB")).astype(int)
    drawn = numpy.asarray(Image.open(canvas_path).convert("RGB")).astype(int)
    width, height = SHAPE_W + 2 * MARGIN, SHAPE_H + 2 * MARGIN
    failures = []
    for k, (x, y, _, _) in enumerate(examples(listed)):
        x0, y0 = int(round(x)) + SHAPE_X - MARGIN, int(round(y)) + SHAPE_Y - MARGIN
        lx, ly = cell(k)
        mine = ours[y0:y0 + height, x0:x0 + width]
        theirs = drawn[ly - MARGIN:ly - MARGIN + height, lx - MARGIN:lx - MARGIN + width]
        if mine.shape != theirs.shape:
            failures.append("example %d: crops of %s and %s" % (k, mine.shape, theirs.shape))
            continue
        gap = numpy.abs(mine - theirs).max(axis=2)
        print("example %d against the canvas: %d px more than 8 apart, at most %d" % (k, (gap > 8).sum(), gap.max()))
        if (gap > 8).any():
            failures.append("example %d: %d px differ from the canvas's drawing" % (k, (gap > 8).sum()))
    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("OK: six examples as the canvas draws their variations")


def main():
    verb = sys.argv[1]
    if verb == "source":
        rewrite(sys.argv[2], sys.argv[3], take_text_off)
    elif verb == "variations":
        variations(*sys.argv[2:6])
    elif verb == "compare":
        compare(*sys.argv[2:5])
    elif verb == "canvas":
        canvas(*sys.argv[2:5])
    else:
        raise SystemExit("unknown verb " + verb)


main()
