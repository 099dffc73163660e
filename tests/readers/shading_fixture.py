"""The shading fixture shared by the shading checks: a DOCX with one
paragraph of each of the 38 shading patterns on each of three pages
(foreground 0x000080 over background 0xFFFF00; the same without the
foreground; the same without the background), every paragraph 16 points
high with 8 points between, and what a page render shows of each.

Pages are 8.5 x 14.6667 inches with 1-inch margins, so at 72 dots per inch
paragraph i of a page sits at y = 72 + 24 i, 16 pixels high, and the
8-point tiles fall on whole pixels.
"""

import importlib.util
import os
import zipfile

PATTERNS = ["clear", "diagCross", "diagStripe", "horzCross", "horzStripe", "nil", "pct10", "pct12", "pct15",
            "pct20", "pct25", "pct30", "pct35", "pct37", "pct40", "pct45", "pct5", "pct50", "pct55", "pct60",
            "pct62", "pct65", "pct70", "pct75", "pct80", "pct85", "pct87", "pct90", "pct95", "reverseDiagStripe",
            "solid", "thinDiagCross", "thinDiagStripe", "thinHorzCross", "thinHorzStripe", "thinReverseDiagStripe",
            "thinVertStripe", "vertStripe"]
FORE = (0x00, 0x00, 0x80)
BACK = (0xFF, 0xFF, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
# The three pages: which colours the shadings carry. A shading without
# w:color has the automatic foreground, which is drawn black; one without
# w:fill the automatic background, which paints nothing.
VARIANTS = [("both", True, True), ("no foreground", False, True), ("no background", True, False)]
AUTOMATIC_FORE = (0, 0, 0)
TOP = 72
STEP = 24
HEIGHT = 16
LEFT = 72
WIDTH = 468


def tiles():
    """The generator's shading tiles: name -> 8 rows of '#' and '.'."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "..", "tools", "dev", "gen-pattern-tiles.py")
    spec = importlib.util.spec_from_file_location("gen_pattern_tiles", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.SHADINGS


def write_docx(path):
    body = []
    for page, (_, fore, back) in enumerate(VARIANTS):
        for index, name in enumerate(PATTERNS):
            attrs = 'w:val="%s"' % name
            if fore:
                attrs += ' w:color="000080"'
            if back:
                attrs += ' w:fill="FFFF00"'
            brk = '<w:pageBreakBefore/>' if page and index == 0 else ''
            body.append('<w:p><w:pPr>%s<w:shd %s/><w:spacing w:before="0" w:after="0" w:line="320" '
                        'w:lineRule="exact"/></w:pPr></w:p>' % (brk, attrs))
            body.append('<w:p><w:pPr><w:spacing w:before="0" w:after="0" w:line="160" w:lineRule="exact"/>'
                        '</w:pPr></w:p>')
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                + ''.join(body) +
                '<w:sectPr><w:pgSz w:w="12240" w:h="21120"/><w:pgMar w:top="1440" w:right="1440" '
                'w:bottom="1440" w:left="1440" w:header="0" w:footer="0" w:gutter="0"/></w:sectPr>'
                '</w:body></w:document>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                   'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
                   '"application/xml"/><Override PartName="/word/document.xml" ContentType="application/'
                   'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
                   'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
                   '.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
                   '</Relationships>')
        z.writestr("word/document.xml", document)


def expected_share(name):
    """The foreground's share a pctN pattern covers."""
    return int(name[3:]) / 100.0


def region(page, index, numpy):
    """The painted part of paragraph index of a page image (an H x W x 3
    array): the box of pixels that are not white within its band, or
    None when nothing is painted there."""
    top = TOP + STEP * index
    band = page[top - 4:top + HEIGHT + 4, LEFT - 12:LEFT + WIDTH + 12]
    painted = (band != 255).any(axis=2)
    ys, xs = numpy.nonzero(painted)
    if len(ys) == 0:
        return None
    return (top - 4 + ys.min(), LEFT - 12 + xs.min(), top - 4 + ys.max() + 1, LEFT - 12 + xs.max() + 1)


def whole_tiles(box):
    """The box cut to whole 8 x 8 tiles from its origin."""
    y0, x0, y1, x1 = box
    return (y0, x0, y0 + (y1 - y0) // 8 * 8, x0 + (x1 - x0) // 8 * 8)
