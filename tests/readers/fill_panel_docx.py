# kelmo-check
"""The fill panels of the control bench on a DOCX, headless: `kelmo view
F.docx -o OUT --panel fill --object N` with a swipe to the swatch's page
and a tap on it, then Control+S. lxml reads the shape's
a:solidFill/a:srgbClr/@val as the shade's RRGGBB (worked out here from the
swatch table's two colours, truncated), no a:alpha for the opaque picks,
a:noFill for "No Fill", and every other shape's XML as the source's; one
Control+Z before the save gives the source's XML back. `--panel
fill-color` shades the caret's paragraph: python-docx reads its
w:pPr/w:shd/@w:fill."""

import os

import kelmo_check as kc
import fill_fixture as fx

kc.need_modules("lxml", "docx")
import docx
from lxml import etree

NS = {"w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
      "wps": "http://schemas.microsoft.com/office/word/2010/wordprocessingShape",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}


def shapes(path):
    import zipfile
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    return root.findall(".//wps:wsp", NS)


def steps_for(index, shade):
    page, x, y = fx.pane_point(index, shade)
    return "".join("drag-pane 280 200 40 200\n" for _ in range(page)) + "tap-pane %d %d\n" % (x, y)


problems = []
count = 0
with kc.scratch() as work:
    source = os.path.join(work, "shapes.docx")
    fx.write_docx(source)
    original = [etree.tostring(s) for s in shapes(source)]
    picks = [(0, i, 0) for i in range(len(fx.SWATCHES))]
    picks += [(0, bar, shade) for bar in (0, 3, 8) for shade in (1, 2, 3)]
    picks += [(1, 9, 2), (1, fx.NO_FILL, 0), (2, 14, 0), (2, 4, 3)]
    for n, (shape, index, shade) in enumerate(picks):
        out = os.path.join(work, "pick%d.docx" % n)
        what = "shape %d, swatch %d shade %d" % (shape, index, shade)
        run = kc.run_kelmo("view", source, "-o", out, "--panel", "fill", "--object", shape,
                           stdin=(steps_for(index, shade) + "key Control+s\n").encode())
        count += 1
        if run.returncode != 0 or not os.path.exists(out):
            problems.append("%s: kelmo view ended %d: %s" % (what, run.returncode, run.stderr[-300:]))
            continue
        saved = shapes(out)
        if len(saved) != len(original):
            problems.append("%s: %d shapes saved" % (what, len(saved)))
            continue
        for other, element in enumerate(saved):
            if other != shape and etree.tostring(element) != original[other]:
                problems.append("%s: shape %d changed too" % (what, other))
        problems += ["%s: %s" % (what, p) for p in fx.fill_problems(saved[shape].find("wps:spPr", NS), index, shade)]

    # One Control+Z before the save gives the source's shape back.
    undone = os.path.join(work, "undone.docx")
    run = kc.run_kelmo("view", source, "-o", undone, "--panel", "fill", "--object", "1",
                       stdin=(steps_for(3, 1) + "key Control+z\nkey Control+s\n").encode())
    count += 1
    if run.returncode != 0:
        problems.append("undo: kelmo view ended %d" % run.returncode)
    elif [etree.tostring(s) for s in shapes(undone)] != original:
        problems.append("undo: the shapes differ from the source's")

    # The colour screen shades the caret's paragraph.
    for index, shade in ((5, 1), (15, 0), (fx.NO_FILL, 0)):
        out = os.path.join(work, "shaded%d.docx" % index)
        run = kc.run_kelmo("view", source, "-o", out, "--panel", "fill-color",
                           stdin=(steps_for(index, shade) + "key Control+s\n").encode())
        count += 1
        what = "fill-color swatch %d shade %d" % (index, shade)
        if run.returncode != 0 or not os.path.exists(out):
            problems.append("%s: kelmo view ended %d: %s" % (what, run.returncode, run.stderr[-300:]))
            continue
        paragraphs = docx.Document(out).paragraphs
        fills = paragraphs[0]._p.xpath("./w:pPr/w:shd/@w:fill")
        want = "auto" if index == fx.NO_FILL else "%06X" % (fx.shade(index, shade) >> 8)
        if [f.upper() for f in fills] != [want.upper()]:
            problems.append("%s: the paragraph's w:shd/@w:fill is %s, want %s" % (what, fills, want))
        if paragraphs[1]._p.xpath("./w:pPr/w:shd"):
            problems.append("%s: the second paragraph was shaded too" % what)

for line in problems[:20]:
    print(line)
kc.compared(count, "fill picks", len(problems))
