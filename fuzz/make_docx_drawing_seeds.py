"""Writes seeds/fuzz_docx_open/drawings.docx: a small package whose body
holds the drawing forms the DOCX reader knows (DrawingML pictures, Word
shapes with text boxes, an alternate block, VML shapes, groups, lines,
text boxes, WordArt and a shape type), run: python3 make_docx_drawing_seeds.py."""

import os, zipfile

NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:wp14="http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
      'xmlns:wpg="http://schemas.microsoft.com/office/word/2010/wordprocessingGroup" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
      'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
      'xmlns:w10="urn:schemas-microsoft-com:office:word"')
PIC = ('<w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1" name="P" descr="d"/>'
       '<a:graphic><a:graphicData uri="p"><pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="P"/><pic:cNvPicPr/>'
       '</pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdP"><a:alphaModFix amt="50000"/></a:blip>'
       '<a:srcRect l="10000"/></pic:blipFill><pic:spPr><a:xfrm rot="2730000"><a:off x="0" y="0"/>'
       '<a:ext cx="914400" cy="457200"/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr></pic:pic>'
       '</a:graphicData></a:graphic></wp:inline></w:drawing>')
WSP = ('<w:drawing><wp:anchor behindDoc="1" relativeHeight="251659264"><wp:positionH relativeFrom="page">'
       '<wp14:pctPosHOffset>50000</wp14:pctPosHOffset></wp:positionH><wp:positionV relativeFrom="line">'
       '<wp:align>center</wp:align></wp:positionV><wp:extent cx="914400" cy="914400"/><wp:wrapTight/>'
       '<wp:docPr id="2" name="S"/><a:graphic><a:graphicData uri="s"><wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm>'
       '<a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="ellipse"/></wps:spPr>'
       '<wps:txbx><w:txbxContent><w:p><w:r><w:t>box</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/>'
       '</wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>')
VML = ('<w:pict><v:shapetype id="_x0000_t202" o:spt="202" path="m,l,21600r21600,l21600,xe"/>'
       '<v:group style="position:absolute;z-index:-251658240;width:100pt;height:100pt" coordsize="21600,21600">'
       '<v:rect style="width:10800;height:10800" fillcolor="red"><v:fill type="gradient" colors="0 red;1 blue"/>'
       '</v:rect><v:group style="left:10800;width:10800;height:10800"><v:oval style="width:500;height:500"/>'
       '<v:line from="0,0" to="72pt,0"><v:stroke startarrow="block"/></v:line></v:group></v:group></w:pict>')
BOX = ('<w:pict><v:shape type="#_x0000_t202" style="position:absolute;z-index:1;width:100pt;height:50pt;'
       'flip:x y;rotation:45" path="m0,0l21600,0,21600,21600xe"><v:textbox inset="7.2pt,3.6pt"><w:txbxContent>'
       '<w:p><w:r><w:t>text</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:txbxContent>'
       '</v:textbox><w10:wrap type="square"/></v:shape></w:pict>')
ART = ('<w:pict><v:shape id="PowerPlusWaterMarkObject1" style="position:absolute;z-index:-1;width:400pt;'
       'height:100pt" fillcolor="silver" stroked="f"><v:textpath style="font-family:&quot;Calibri&quot;;'
       'font-size:1pt" string="DRAFT"/></v:shape></w:pict>')
ALT = ('<mc:AlternateContent><mc:Choice Requires="wps">' + WSP + '</mc:Choice><mc:Fallback>' + BOX +
       '</mc:Fallback></mc:AlternateContent>')
body = ''.join('<w:p><w:r>%s</w:r></w:p>' % d for d in (PIC, WSP, VML, BOX, ART, ALT, '<w:pict/>'))
parts = {
    '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'officeDocument" Target="word/document.xml"/></Relationships>',
    'word/document.xml': '<w:document %s><w:body>%s</w:body></w:document>' % (NS, body),
    'word/_rels/document.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
    'relationships"><Relationship Id="rIdP" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
    'relationships/image" Target="media/image1.png"/></Relationships>',
    'word/media/image1.png': b'\x89PNG\r\n\x1a\nseed',
}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'seeds', 'fuzz_docx_open', 'drawings.docx')
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in parts.items():
        z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)
