"""shape_examples_libreoffice.py KELMO WORK: see shape_examples_libreoffice.sh."""
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
from shape_examples import examples  # noqa: E402

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw  # noqa: E402

KELMO, WORK = sys.argv[1:3]
# One row of twelve 88-point cells per chooser page; each example at its
# rectangle in the cell, (10, 10) to (78, 78).
CELL, START, END = 88, 10, 78
EMU = 12700
DPI = 144
PRESET = {"text box": "rect", "line 32": "line", "line 34": "bentConnector3", "line 38": "curvedConnector3",
          "rtTriangle mirrored": "rtTriangle"}
ARROW = {None: None, "block": "triangle"}


def shape_xml(index, row):
    col, line = index % 12, index // 12
    # The chooser takes 0.3 of the height off its left-right arrow (the
    # default inset), half at the top and half at the bottom.
    inset = 0.15 * (END - START) if row["name"] == "leftRightArrow" else 0
    x, y = (CELL * col + START) * EMU, round((CELL * line + START + inset) * EMU)
    size = (END - START) * EMU
    tall = round((END - START - 2 * inset) * EMU)
    flip = ' flipH="1"' if row.get("mirrored") else ""
    fill = '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % row["fill"] if row["fill"] else "<a:noFill/>"
    if row["line"]:
        ends = ""
        if ARROW[row["arrows"][0]]:
            ends += '<a:headEnd type="%s"/>' % ARROW[row["arrows"][0]]
        if ARROW[row["arrows"][1]]:
            ends += '<a:tailEnd type="%s"/>' % ARROW[row["arrows"][1]]
        line_xml = '<a:ln w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>%s</a:ln>' % ends
    else:
        line_xml = "<a:ln><a:noFill/></a:ln>"
    preset = PRESET.get(row["name"], row["name"])
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="Example %d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm%s><a:off x="%d" y="%d"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="%s"><a:avLst/>'
            '</a:prstGeom>%s%s</p:spPr></p:sp>' % (index + 10, index, flip, x, y, size, tall, preset, fill, line_xml))


def silhouette(pixels):
    """The cell's drawn region: what the outside's white does not reach,
    one point wider on every side (the edge pixels either drawing may
    round either way: DPI / 72 pixels)."""
    ink = pixels.min(axis=2) < 235
    # A copy the fill may write into (an array's own image is read-only).
    image = Image.fromarray(np.where(ink, 0, 255).astype(np.uint8)).copy()
    ImageDraw.floodfill(image, (0, 0), 128)
    region = np.asarray(image) != 128
    grown = region.copy()
    reach = DPI // 72
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            grown |= np.roll(np.roll(region, dy, axis=0), dx, axis=1)
    return grown


rows = examples()
deck = os.path.join(WORK, "examples.pptx")
made = subprocess.run([KELMO, "edit", "--new", "pptx", "-o", deck], capture_output=True, text=True)
if made.returncode != 0:
    print("FAIL: kelmo edit --new pptx: " + made.stderr[-300:])
    sys.exit(1)
with zipfile.ZipFile(deck) as z:
    entries = {name: z.read(name) for name in z.namelist()}
slide_name = sorted(n for n in entries if re.fullmatch(r"ppt/slides/slide\d+\.xml", n))[0]
slide = entries[slide_name].decode("utf-8")
tree_start = slide.index("</p:grpSpPr>") + len("</p:grpSpPr>")
tree_end = slide.index("</p:spTree>")
slide = slide[:tree_start] + "".join(shape_xml(i, row) for i, row in enumerate(rows)) + slide[tree_end:]
entries[slide_name] = slide.encode("utf-8")
presentation = entries["ppt/presentation.xml"].decode("utf-8")
presentation = re.sub(r"<p:sldSz [^>]*/>", '<p:sldSz cx="%d" cy="%d"/>' % (12 * CELL * EMU, 4 * CELL * EMU),
                      presentation)
entries["ppt/presentation.xml"] = presentation.encode("utf-8")
with zipfile.ZipFile(deck, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in entries.items():
        z.writestr(name, data)

ours_png = os.path.join(WORK, "ours.png")
run = subprocess.run([KELMO, "convert", deck, ours_png, "--page", "1", "--dpi", str(DPI)], capture_output=True,
                     text=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0:
    print("FAIL: kelmo convert: " + run.stderr[-300:])
    sys.exit(1)
pdf = libreoffice.convert([deck], "pdf", os.path.join(WORK, "pdf"))[os.path.abspath(deck)]
subprocess.run(["pdftoppm", "-r", str(DPI), "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                os.path.join(WORK, "theirs")], check=True)
ours = np.asarray(Image.open(ours_png).convert("RGB"), dtype=np.int16)
theirs = np.asarray(Image.open(os.path.join(WORK, "theirs.png")).convert("RGB"), dtype=np.int16)
problems = []
# The two round the page's last pixel row or column each its own way.
height, width = min(ours.shape[0], theirs.shape[0]), min(ours.shape[1], theirs.shape[1])
if abs(ours.shape[0] - theirs.shape[0]) > 1 or abs(ours.shape[1] - theirs.shape[1]) > 1:
    problems.append("our slide is %s, LibreOffice's %s" % (ours.shape, theirs.shape))
else:
    ours, theirs = ours[:height, :width], theirs[:height, :width]
    side = CELL * DPI // 72
    for index, row in enumerate(rows):
        if not row["line"] and not row["fill"]:
            # The text box draws nothing in a file: no silhouette to match.
            continue
        col, line = index % 12, index // 12
        box = (slice(line * side, (line + 1) * side), slice(col * side, (col + 1) * side))
        a, b = silhouette(ours[box]), silhouette(theirs[box])
        union = int((a | b).sum())
        iou = int((a & b).sum()) / union if union else 0.0
        # A line's silhouette is its stroke, a few pixels wide: a pixel's
        # shift along a curve is a tenth of it.
        floor = 0.8 if row["name"].startswith("line") else 0.9
        print("%2d %-22s IoU %.3f" % (index, row["name"], iou))
        if iou < floor:
            problems.append("%s: silhouette IoU %.3f against LibreOffice's" % (row["name"], iou))
# ---- The chooser's thumbnails against our own drawing of the same file ----
# The pages rendered headless in the bench's 320 x 480 pane (at PANE in the
# window, one point a pixel); the examples' deck drawn at 72 dpi by kelmo
# convert. Each thumbnail's ink is the canvas's drawing of its object within
# one pixel at its edges.
PANE = (570, 57)
blank = os.path.join(WORK, "blank.docx")
subprocess.run([KELMO, "edit", "--new", "docx", "-o", blank], check=True, capture_output=True)
steps = ["wait 1"]
for page in range(4):
    steps.append("render %s" % os.path.join(WORK, "page%d.png" % page))
    steps += ["drag-pane 300 440 20 440", "wait 1"]
subprocess.run([KELMO, "view", blank, "--panel", "shapes"], input="\n".join(steps) + "\n", capture_output=True,
               text=True, check=True, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
flat_png = os.path.join(WORK, "ours72.png")
subprocess.run([KELMO, "convert", deck, flat_png, "--page", "1", "--dpi", "72"], check=True, capture_output=True,
               env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
flat = np.asarray(Image.open(flat_png).convert("RGB"), dtype=np.int16)


def ink_of(pixels):
    """What differs from the cell's background (its corner's colour)."""
    return np.abs(pixels - pixels[0, 0]).max(axis=2) > 40


def grown(mask):
    out = mask.copy()
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


for index, row in enumerate(rows):
    if not row["line"] and not row["fill"]:
        continue  # the text box's symbol is the chooser's own, not the object's
    page_image = np.asarray(Image.open(os.path.join(WORK, "page%d.png" % (index // 12))).convert("RGB"),
                            dtype=np.int16)
    k = index % 12
    r, c = divmod(k, 3)
    x0, y0 = PANE[0] + 20 + 100 * c, PANE[1] + 15 + 95 * r
    thumb = ink_of(page_image[y0:y0 + 80, x0:x0 + 80])
    col, line = index % 12, index // 12
    drawn = ink_of(flat[line * CELL:line * CELL + 80, col * CELL:col * CELL + 80])
    stray = int((thumb & ~grown(drawn)).sum() + (drawn & ~grown(thumb)).sum())
    total = int((thumb | drawn).sum())
    print("%2d %-22s thumbnail against the canvas: %d of %d ink pixels beyond one pixel" % (index, row["name"], stray,
                                                                                          total))
    if not total or stray > total // 50:
        problems.append("%s: the thumbnail's ink differs from the canvas's drawing (%d of %d pixels)"
                        % (row["name"], stray, total))

for line in problems:
    print("FAIL: " + line)
if problems:
    sys.exit(1)
print("47 example shapes drawn as LibreOffice draws them (silhouette IoU >= 0.9 each, 0.8 for the lines), and "
      "each thumbnail's ink as the canvas draws its object")
