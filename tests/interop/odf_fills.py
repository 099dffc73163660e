"""The fills LibreOffice's ODF conversions give drawn shapes: draw:fill and
draw:fill-color of each shape's graphic style, for the fill checks."""

import zipfile

from lxml import etree

DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"


def shape_fills(path, kinds=("custom-shape", "rect", "ellipse"), first_page=False):
    """(draw:fill, draw:fill-color) of each drawn shape of the kinds (local
    names in the drawing namespace), in document order; on the first
    draw:page only when asked (a presentation's first slide)."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("content.xml"))
    styles = {}
    for style in root.iter("{%s}style" % STYLE):
        props = style.find("{%s}graphic-properties" % STYLE)
        if props is not None:
            styles[style.get("{%s}name" % STYLE)] = (props.get("{%s}fill" % DRAW), props.get("{%s}fill-color" % DRAW))
    scope = next(root.iter("{%s}page" % DRAW)) if first_page else root
    tags = {"{%s}%s" % (DRAW, kind) for kind in kinds}
    return [styles.get(e.get("{%s}style-name" % DRAW), (None, None)) for e in scope.iter() if e.tag in tags]
