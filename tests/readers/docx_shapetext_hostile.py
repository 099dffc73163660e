# kelmo-check
"""Hostile text boxes in DOCX files (python-docx and lxml): Word shapes
nested 100 deep (a shape in the text box of a shape in the text box ...),
a box holding 10 MB of text, body settings out of range (anchoring, insets
larger than the shape or negative or past any number, directions and
turns that are no names or no numbers) and a shape of no size.

`kelmo convert F out.pdf` and `kelmo dump F shapes` must succeed on each
(drawing what they can); the PDF must be one poppler reads; the outermost
nested box's word, the 10 MB box's first word and the word of every box
whose settings leave its text level in a frame of some size are drawn.
"""

import kelmo_check as kc
kc.need_modules("docx", "lxml")
kc.need_programs("pdftotext", package="poppler-utils")
import os

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"


def shape(content, index, cx=1778000, cy=1397000, rot="0", body='anchor="t"'):
    """A run holding a floating Word shape whose text box holds content
    (paragraph XML)."""
    return (
        '<w:r><w:drawing><wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" '
        'relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
        '<wp:positionH relativeFrom="page"><wp:posOffset>762000</wp:posOffset></wp:positionH>'
        '<wp:positionV relativeFrom="page"><wp:posOffset>762000</wp:posOffset></wp:positionV>'
        '<wp:extent cx="%d" cy="%d"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
        '<wp:docPr id="%d" name="Box %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData uri="%s"><wps:wsp>'
        '<wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm rot="%s"><a:off x="0" y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm>'
        '<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr><wps:txbx><w:txbxContent>%s</w:txbxContent>'
        '</wps:txbx><wps:bodyPr %s/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>') % (
        251658240 + index, cx, cy, index + 1, index + 1, WPS, rot, cx, cy, content, body)


def paragraph(text):
    return '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % text


def document(path, runs):
    import docx
    d = docx.Document()
    p = d.add_paragraph()
    wrapper = etree.fromstring('<w:p xmlns:w="%s" xmlns:wp="%s" xmlns:a="%s" xmlns:wps="%s">%s</w:p>'
                               % (W, WP, A, WPS, runs), etree.XMLParser(huge_tree=True))
    for run in wrapper:
        p._p.append(run)
    d.save(path)


def main():
    work = kc.scratch_dir("shapetext-hostile-")
    cases = []
    # Nested 100 deep: each box's text holds its word and the next shape.
    inner = paragraph("innermost")
    for depth in range(99, -1, -1):
        inner = '<w:p><w:r><w:t xml:space="preserve">depth%d </w:t></w:r>%s</w:p>' % (depth, shape(inner, depth))
    cases.append(("nested-100", inner.split("<w:p>", 1)[1].rsplit("</w:p>", 1)[0], "depth1"))
    # 10 MB of text: 1,000 paragraphs of 10,000 characters.
    long_line = ("ocelot " * 1429)[:10000]
    cases.append(("text-10mb", shape(paragraph("firstword " + long_line) + paragraph(long_line) * 999, 0),
                  "firstword"))
    # (name, body settings, shape turn, whether the text still shows level
    # in the shape: an empty text frame or a turn of no name shows it
    # otherwise or not at all).
    for name, body, rot, level in [
            ("anchor-out-of-range", 'anchor="sideways" anchorCtr="7"', "0", True),
            ("insets-past-the-shape", 'lIns="99999999" rIns="99999999" tIns="99999999" bIns="99999999"', "0", False),
            ("insets-negative", 'lIns="-914400000" tIns="-914400000"', "0", False),
            ("insets-past-any-number", 'lIns="1e400" tIns="NaN" rIns="-inf" bIns="99999999999999999999999"', "0",
             True),
            ("direction-and-upright-no-names", 'vert="sideways" upright="perhaps" wrap="maybe"', "0", True),
            ("turn-past-any-number", 'rot="99999999999999999999" vert="vert"', "99999999999999999999", False),
            ("turn-not-a-number", 'rot="NaN"', "NaN", True),
            ("turn-negative-huge", '', "-2147483648", False)]:
        cases.append((name, shape(paragraph("boxword " + name), 0, rot=rot, body=body), "boxword" if level else None))
    cases.append(("no-size", shape(paragraph("boxword tiny"), 0, cx=0, cy=0), None))
    faults = kc.Faults()
    for name, runs, word in cases:
        path = os.path.join(work, name + ".docx")
        document(path, runs)
        pdf = os.path.join(work, name + ".pdf")
        converted = kc.run_kelmo("convert", path, pdf)
        if not faults.check(converted.returncode == 0, "%s: convert exits %d: %s" % (
                name, converted.returncode, converted.stderr.decode(errors="replace")[-400:])):
            continue
        dumped = kc.run_kelmo("dump", path, "shapes")
        faults.check(dumped.returncode == 0, "%s: dump shapes exits %d" % (name, dumped.returncode))
        text = kc.run("pdftotext", pdf, "-")
        faults.check(text.returncode == 0, "%s: poppler cannot read our PDF" % name)
        if word:
            faults.check(word.encode() in text.stdout, "%s: the PDF lacks %r" % (name, word))
        print("ok   %s" % name if faults.count == 0 else "     %s" % name)
    faults.finish(len(cases), "hostile documents")


main()
