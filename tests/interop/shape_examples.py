"""The shape chooser's 48 examples in display order, as the checks read them
back: each example's name, its VML shape type (or element) and LibreOffice's
object and geometry, start and end arrowheads, fill and whether it has a
line."""

# The page's fill colour (None: see-through, written as no fill) and its examples in pick order:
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
                             fill=None, line=True))
        for name, vml, lo in NINE:
            rows.append(dict(name=name, vml=vml, lo=lo, arrows=(None, None), fill=FILLS[page], line=True,
                             mirrored=name.endswith("mirrored")))
    for name, vml, lo in PRESETS:
        rows.append(dict(name=name, vml=vml, lo=("custom-shape", lo), arrows=(None, None), fill=FILLS[3], line=True))
    return rows
