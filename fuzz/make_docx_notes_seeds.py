"""Writes seeds/fuzz_docx_open/rich-notes.docx: a small package whose notes
hold several paragraphs, a table, a content control, a picture resolved in
the notes part's relationships, a floating VML shape, a field left open, a
reference to its own note and a second reference to one note, run: python3
make_docx_notes_seeds.py."""

import os, zipfile

NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" '
      'xmlns:v="urn:schemas-microsoft-com:vml"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
PIC = ('<w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1" name="P"/><a:graphic>'
       '<a:graphicData uri="p"><pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="P"/><pic:cNvPicPr/></pic:nvPicPr>'
       '<pic:blipFill><a:blip r:embed="rIdP"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic>'
       '</wp:inline></w:drawing></w:r>')
NOTE1 = ('<w:footnote w:id="1"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>one</w:t></w:r></w:p>'
         '<w:tbl><w:tblGrid><w:gridCol w:w="100"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p>'
         '</w:tc></w:tr></w:tbl><w:sdt><w:sdtContent><w:p>' + PIC + '</w:p></w:sdtContent></w:sdt>'
         '<w:p><w:r><w:pict><v:rect style="position:absolute;width:20pt;height:10pt;z-index:1"/></w:pict></w:r>'
         '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r></w:p>'
         '</w:footnote>')
NOTE2 = '<w:footnote w:id="2"><w:p><w:r><w:t>self</w:t><w:footnoteReference w:id="2"/></w:r></w:p></w:footnote>'
FILES = {
    '[Content_Types].xml': '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/footnotes.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"/></Types>',
    '_rels/.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="' + REL + 'officeDocument" Target="word/document.xml"/></Relationships>',
    'word/document.xml': '<w:document ' + NS + '><w:body><w:p><w:r><w:t>a</w:t><w:footnoteReference w:id="1"/>'
    '<w:footnoteReference w:id="2"/><w:footnoteReference w:id="1"/></w:r></w:p></w:body></w:document>',
    'word/_rels/document.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
    'relationships"><Relationship Id="rIdF" Type="' + REL + 'footnotes" Target="footnotes.xml"/></Relationships>',
    'word/footnotes.xml': '<w:footnotes ' + NS + '><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/>'
    '</w:r></w:p></w:footnote>' + NOTE1 + NOTE2 + '</w:footnotes>',
    'word/_rels/footnotes.xml.rels': '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
    'relationships"><Relationship Id="rIdP" Type="' + REL + 'image" Target="media/n.png"/></Relationships>',
    'word/media/n.png': '\x89PNG\r\n\x1a\nnote',
}
here = os.path.dirname(os.path.abspath(__file__))
with zipfile.ZipFile(os.path.join(here, 'seeds', 'fuzz_docx_open', 'rich-notes.docx'), 'w') as z:
    for name, text in FILES.items():
        z.writestr(name, text.encode('latin-1'))
