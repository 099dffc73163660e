"""Word-processing packages built for the text checks: text boxes (a
DrawingML box with its VML fallback, a VML box in a table cell, a group of
two boxes, a box in a header) and what the text leaves out (footnotes,
endnotes, comments, a header, equations, a chart)."""

import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS = ('xmlns:w="%s" xmlns:r="%s" xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" '
      'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
      'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
      'mc:Ignorable="wps wpg"' % (W, R))
MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml."
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def p(text):
    return "<w:p><w:r><w:t xml:space=\"preserve\">%s</w:t></w:r></w:p>" % text


def vml_box(text, ident="b1"):
    return ('<w:r><w:pict><v:shape id="%s" style="position:absolute;margin-left:0;margin-top:0;width:120pt;'
            'height:40pt;z-index:1" type="#_x0000_t202"><v:textbox><w:txbxContent>%s</w:txbxContent>'
            '</v:textbox></v:shape></w:pict></w:r>' % (ident, text))


def wsp(text, ident, x=0):
    return ('<wps:wsp><wps:cNvPr id="%d" name="Box %d"/><wps:cNvSpPr txBox="1"/><wps:spPr><a:xfrm><a:off x="%d" y="0"/>'
            '<a:ext cx="914400" cy="457200"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></wps:spPr>'
            '<wps:txbx><w:txbxContent>%s</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>' % (ident, ident, x, text))


def anchor(graphic, uri, ident, fallback):
    return ('<w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor distT="0" distB="0" '
            'distL="0" distR="0" simplePos="0" relativeHeight="%d" behindDoc="0" locked="0" layoutInCell="1" '
            'allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:posOffset>0'
            '</wp:posOffset></wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>0</wp:posOffset>'
            '</wp:positionV><wp:extent cx="1828800" cy="457200"/><wp:effectExtent l="0" t="0" r="0" b="0"/>'
            '<wp:wrapNone/><wp:docPr id="%d" name="Drawing %d"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData '
            'uri="%s">%s</a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback>%s'
            '</mc:Fallback></mc:AlternateContent></w:r>' % (ident, ident, ident, uri, graphic, fallback))


def wps_box(text, ident, fallback_text):
    fallback = ('<w:pict><v:shape id="f%d" style="position:absolute;width:144pt;height:36pt" type="#_x0000_t202">'
                '<v:textbox><w:txbxContent>%s</w:txbxContent></v:textbox></v:shape></w:pict>' % (ident, fallback_text))
    return anchor(wsp(text, ident), "http://schemas.microsoft.com/office/word/2010/wordprocessingShape", ident,
                  fallback)


def wpg_boxes(texts, ident):
    group = ('<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="1828800" cy="457200"/>'
             '<a:chOff x="0" y="0"/><a:chExt cx="1828800" cy="457200"/></a:xfrm></wpg:grpSpPr>%s</wpg:wgp>'
             % "".join(wsp(t, ident + 1 + i, i * 914400) for i, t in enumerate(texts)))
    return anchor(group, "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup", ident,
                  '<w:pict><v:rect style="width:144pt;height:36pt"/></w:pict>')


def chart_inline(ident):
    return ('<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="1828800" '
            'cy="1371600"/><wp:docPr id="%d" name="Chart %d"/><a:graphic><a:graphicData uri="http://schemas.'
            'openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rIdChart"/></a:graphicData></a:graphic>'
            '</wp:inline></w:drawing></w:r>' % (ident, ident))


CHART = ('<?xml version="1.0" encoding="UTF-8"?><c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/'
         '2006/chart" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:title><c:tx>'
         '<c:rich><a:bodyPr/><a:p><a:r><a:t>Chart title</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>'
         '<c:layout/><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:ser><c:idx val="0"/>'
         '<c:order val="0"/><c:val><c:numLit><c:ptCount val="2"/><c:pt idx="0"><c:v>1</c:v></c:pt><c:pt idx="1">'
         '<c:v>2</c:v></c:pt></c:numLit></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx>'
         '<c:axId val="1"/><c:scaling/><c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/>'
         '<c:scaling/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx></c:plotArea></c:chart></c:chartSpace>')


def write(path, body, header=None, footnote=None, endnote=None, comment=None, chart=False):
    """A package of body (the w:body's content before its sectPr) and the
    parts named: a default header's content, a footnote's, an endnote's or
    a comment's text (the body refers to them as it holds references)."""
    types = ['<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             '<Default Extension="xml" ContentType="application/xml"/>',
             '<Override PartName="/word/document.xml" ContentType="%sdocument.main+xml"/>' % MAIN]
    rels = []
    parts = {}
    sect = "<w:sectPr>"
    if header is not None:
        parts["word/header1.xml"] = '<w:hdr %s>%s</w:hdr>' % (NS, header)
        types.append('<Override PartName="/word/header1.xml" ContentType="%sheader+xml"/>' % MAIN)
        rels.append('<Relationship Id="rIdH" Type="%sheader" Target="header1.xml"/>' % REL)
        sect += '<w:headerReference w:type="default" r:id="rIdH"/>'
    sect += "</w:sectPr>"
    for kind, text in (("footnote", footnote), ("endnote", endnote)):
        if text is None:
            continue
        # A list of texts makes notes 1, 2 ...
        notes = "".join('<w:%s w:id="%d">%s</w:%s>' % (kind, i + 1, p(t), kind)
                        for i, t in enumerate([text] if isinstance(text, str) else text))
        parts["word/%ss.xml" % kind] = ('<w:%ss %s><w:%s w:type="separator" w:id="-1"><w:p/></w:%s>%s</w:%ss>'
                                        % (kind, NS, kind, kind, notes, kind))
        types.append('<Override PartName="/word/%ss.xml" ContentType="%s%ss+xml"/>' % (kind, MAIN, kind))
        rels.append('<Relationship Id="rId%s" Type="%s%ss" Target="%ss.xml"/>' % (kind, REL, kind, kind))
    if comment is not None:
        parts["word/comments.xml"] = ('<w:comments %s><w:comment w:id="0" w:author="A" w:initials="A">%s'
                                      '</w:comment></w:comments>' % (NS, p(comment)))
        types.append('<Override PartName="/word/comments.xml" ContentType="%scomments+xml"/>' % MAIN)
        rels.append('<Relationship Id="rIdC" Type="%scomments" Target="comments.xml"/>' % REL)
    if chart:
        parts["word/charts/chart1.xml"] = CHART
        types.append('<Override PartName="/word/charts/chart1.xml" ContentType="application/vnd.'
                     'openxmlformats-officedocument.drawingml.chart+xml"/>')
        rels.append('<Relationship Id="rIdChart" Type="%schart" Target="charts/chart1.xml"/>' % REL)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/content-types">%s</Types>' % "".join(types))
        z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="%soffice'
                   'Document" Target="word/document.xml"/></Relationships>' % REL)
        z.writestr("word/_rels/document.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships '
                   'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
                   % "".join(rels))
        z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8"?><w:document %s><w:body>%s%s'
                   '</w:body></w:document>' % (NS, body, sect))
        for name, text in parts.items():
            z.writestr(name, '<?xml version="1.0" encoding="UTF-8"?>' + text)
    return path


# The boxes fixture: what kelmo text gives, a line a paragraph, and its
# --json "paragraphs" and "text_boxes".
BOXES_BODY = ("<w:p><w:r><w:t>Intro</w:t></w:r>" + wps_box(p("Box one") + p("Box two"), 10, p("Fallback box"))
              + "</w:p><w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>cell"
              "</w:t></w:r>" + vml_box(p("Cell box")) + "</w:p></w:tc></w:tr></w:tbl><w:p><w:r><w:t>Grouped"
              "</w:t></w:r>" + wpg_boxes([p("G1"), p("G2")], 20) + "</w:p>" + p("End"))
BOXES_HEADER = "<w:p><w:r><w:t>Head</w:t></w:r>" + vml_box(p("Header box"), "h1") + "</w:p>"
BOXES_LINES = ["Intro", "Box one", "Box two", "cell", "Cell box", "Grouped", "G1", "G2", "End"]
BOXES_JSON = {"paragraphs": ["Intro", "Grouped", "End"],
              "text_boxes": [{"paragraph": 0, "paragraphs": ["Box one", "Box two"]},
                             {"table": 0, "paragraphs": ["Cell box"]},
                             {"paragraph": 1, "paragraphs": ["G1"]}, {"paragraph": 1, "paragraphs": ["G2"]}]}
