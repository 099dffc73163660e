"""The six decks the style chooser's picks saved (argv[1]/pick-N.pptx)
against their ODP conversions: the freeform (shape 2, which has text) has
in LibreOffice's graphic style the fill and outline of example N: its own
fill under the four text looks and the white 3-point outline, a clear
fill under the black 1-point one."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from line_pages_libreoffice import graphic_properties, points, pptx_name, q  # noqa: E402

# fill colour (None: keep the shape's own, "clear": none or fully
# transparent), outline (None: none, else colour and width in points).
WANT = [
    (None, None),
    (None, None),
    (None, None),
    (None, None),
    (None, ("#FFFFFF", 3)),
    ("clear", ("#000000", 1)),
]


def main(folder):
    failures = []
    for n, (fill, outline) in enumerate(WANT):
        pptx = os.path.join(folder, "pick-%d.pptx" % n)
        props = graphic_properties(os.path.join(folder, "pick-%d.odp" % n), pptx_name(pptx, 2))
        kind = props.get(q("draw", "fill"))
        colour = (props.get(q("draw", "fill-color")) or "").upper()
        if fill == "clear":
            if kind != "none" and props.get(q("draw", "opacity")) != "0%":
                failures.append("pick %d: draw:fill %s opacity %s, want clear" % (n, kind, props.get(q("draw", "opacity"))))
        elif kind != "solid" or (fill and colour != fill):
            failures.append("pick %d: draw:fill %s %s, want solid %s" % (n, kind, colour, fill or "(own)"))
        stroke = props.get(q("draw", "stroke"))
        if outline is None:
            if stroke != "none":
                failures.append("pick %d: draw:stroke %s, want none" % (n, stroke))
        else:
            stroke_colour = (props.get(q("svg", "stroke-color")) or "").upper()
            width = props.get(q("svg", "stroke-width"))
            if stroke == "none" or stroke_colour != outline[0] or width is None or abs(points(width) - outline[1]) > 0.1:
                failures.append("pick %d: stroke %s %s %s, want %s %d pt" % (n, stroke, stroke_colour, width, *outline))
    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("style panels: LibreOffice reads the six picks' fills and outlines as set")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
