#!/usr/bin/python3
"""Writes OUT, a bare DOCX (content types, package relationship, body)
of plain paragraphs:

    many  10,000 paragraphs "Paragraph N of many."
    rtl   right-to-left paragraphs (w:bidi, runs marked w:rtl, Hebrew and
          Arabic words with a Latin word and digits inside), one
          left-to-right paragraph between them

    /usr/bin/python3 make_paragraphs_docx.py OUT many|rtl
"""
import sys
import zipfile
from xml.sax.saxutils import escape

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

TYPES = (
    DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>'
)
RELS = (
    DECL + '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
    'officeDocument" Target="word/document.xml"/></Relationships>'
)

RTL = [
    (True, "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd Kelmo 2027 \u05e1\u05d5\u05e3"),
    (False, "A left-to-right paragraph between them."),
    (True, "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 123 \u0646\u0647\u0627\u064a\u0629"),
]


def paragraph(text, rtl=False):
    if not rtl:
        return f'<w:p><w:r><w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p>'
    return (
        '<w:p><w:pPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr>'
        f'<w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p>'
    )


def main(out, mode):
    if mode == "many":
        body = "".join(paragraph(f"Paragraph {i} of many.") for i in range(1, 10001))
    elif mode == "rtl":
        body = "".join(paragraph(text, rtl) for rtl, text in RTL)
    else:
        sys.exit("mode: many or rtl")
    document = (
        DECL + f'<w:document xmlns:w="{W}"><w:body>{body}'
        '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
        'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr></w:body></w:document>'
    )
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as made:
        made.writestr("[Content_Types].xml", TYPES)
        made.writestr("_rels/.rels", RELS)
        made.writestr("word/document.xml", document)
    print("made")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
