"""The fill chooser's shared facts for the fill checks: the swatch table,
the shade rule worked in whole numbers, where a swatch's shade lies in the
320 x 480 pane, and a DOCX of three floating shapes (two solid fills and
one without a fill) beside a paragraph of text."""

import zipfile

# start, end, segments (the chooser's table; the last is "No Fill").
SWATCHES = [
    (0xC898FFFF, 0x1C0020FF, 4), (0x70CE72FF, 0x002000FF, 4), (0x43C8FFFF, 0x002020FF, 4),
    (0xFF0000FF, 0x200000FF, 4), (0xFF8000FF, 0x281400FF, 4), (0xFFFF00FF, 0x202000FF, 4),
    (0xEEE2FFFF, 0xC898FFFF, 4), (0xB7FFBFFF, 0x70CE72FF, 4), (0xADE7FFFF, 0x43C8FFFF, 4),
    (0xFFB4B4FF, 0xFF0000FF, 4), (0xFDD9A5FF, 0xFF8000FF, 4), (0xFFFFB4FF, 0xFFFF00FF, 4),
    (0xFFFFFFFF, 0xFFFFFFFF, 1), (0xC4C4C4FF, 0xC4C4C4FF, 1), (0xA0A0A0FF, 0xA0A0A0FF, 1),
    (0x808080FF, 0x808080FF, 1), (0x000000FF, 0x000000FF, 1), (0xFFFFFF00, 0xFFFFFF00, 1),
]
NO_FILL = 17
PANE = (320, 480)


def shade(index, i):
    """Shade i of swatch index as 0xRRGGBBAA: each byte mixed at i / (n - 1)
    and truncated."""
    start, end, n = SWATCHES[index]
    if n <= 1:
        return start
    out = 0
    for byte in (3, 2, 1, 0):
        s, e = start >> (8 * byte) & 0xFF, end >> (8 * byte) & 0xFF
        out |= (s * (n - 1) + (e - s) * i) // (n - 1) << (8 * byte)
    return out


A_NS = {"a": "http://schemas.openxmlformats.org/drawingml/2006/main"}


def fill_problems(spPr, index, i):
    """What is wrong with a shape's saved properties element (lxml) after
    the pick of shade i of a swatch: "No Fill" is a:noFill and no
    a:solidFill; any other pick an a:solidFill/a:srgbClr of the shade's
    RRGGBB without an a:alpha (the picks are opaque)."""
    if index == NO_FILL:
        if spPr.find("a:noFill", A_NS) is None or spPr.find("a:solidFill", A_NS) is not None:
            return ["not saved as a:noFill"]
        return []
    out = []
    val = spPr.xpath("a:solidFill/a:srgbClr/@val", namespaces=A_NS)
    want = "%06X" % (shade(index, i) >> 8)
    if val != [want]:
        out.append("saved %s, want %s" % (val, want))
    if spPr.xpath("a:solidFill/a:srgbClr/a:alpha", namespaces=A_NS):
        out.append("an opaque pick saved an a:alpha")
    return out


def pane_point(index, i, width=PANE[0], height=PANE[1]):
    """The pane point (x, y on its page) that picks shade i of a swatch,
    and the page it is on: the swatch layout CW = int((PW - 28) / 3),
    CH = int((H - 30) / 2) over the strip 20 points shorter than the pane,
    bands int((CH - 9) / 4) high, 3 apart."""
    strip = height - 20
    cw = int((width - 28) / 3)
    ch = int((strip - 30) / 2)
    page, k = divmod(index, 6)
    r, c = divmod(k, 3)
    x = 7 + c * 7 + c * cw + cw // 2
    y = 10 + r * 10 + r * ch
    n = SWATCHES[index][2]
    if n > 1:
        sh = (ch - 9) // 4
        y += i * (sh + 3) + sh // 2
    else:
        y += ch // 2 + 30
    return page, x, y


SHAPES = [("rect", "4F81BD"), ("ellipse", "C0504D"), ("rect", None)]


def _shape(number, preset, fill):
    fill_xml = '<a:solidFill><a:srgbClr val="%s"/></a:solidFill>' % fill if fill else '<a:noFill/>'
    return ('<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" '
            'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">'
            '<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page"><wp:posOffset>%d</wp:posOffset>'
            '</wp:positionH><wp:positionV relativeFrom="page"><wp:posOffset>%d</wp:posOffset></wp:positionV>'
            '<wp:extent cx="1828800" cy="914400"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
            '<wp:docPr id="%d" name="Shape %d"/><wp:cNvGraphicFramePr/>'
            '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
            '<a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">'
            '<wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1828800" cy="914400"/>'
            '</a:xfrm><a:prstGeom prst="%s"><a:avLst/></a:prstGeom>%s<a:ln w="12700"><a:solidFill>'
            '<a:srgbClr val="000000"/></a:solidFill></a:ln></wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData>'
            '</a:graphic></wp:anchor></w:drawing></w:r>'
            % (251659264 + number, 914400 + number * 2011680, 2743200, number + 1, number + 1, preset, fill_xml))


def write_docx(path):
    runs = ''.join(_shape(i, preset, fill) for i, (preset, fill) in enumerate(SHAPES))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
                'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
                'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
                'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><w:body>'
                '<w:p><w:r><w:t>Fills of three shapes.</w:t></w:r>' + runs + '</w:p>'
                '<w:p><w:r><w:t>A second paragraph.</w:t></w:r></w:p>'
                '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
                'w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>'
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
