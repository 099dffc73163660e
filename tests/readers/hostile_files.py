"""Builds hostile files of every kind kelmo opens: parts that are ZIP bombs
(declaring their true size or a lying one), deep XML nesting, huge declared
counts, cycles in relationships, entry names that climb out of the package,
entity tricks and duplicate names. The packages start from what `kelmo edit
--new KIND` makes and change parts of it, so each stays a document in every
other respect.

    hostile_files.py KELMO DIR   writes them to DIR (fuzz seeds take them)

build(kelmo, folder) returns a Hostile per file: its path, kind (docx, xlsx,
pptx, csv, doc, cfb), the part a size limit must refuse (every verb that reads
the document then fails naming it) or None, and the password a protected
one takes."""

import os
import struct
import subprocess
import sys
import warnings
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"

# Past the inflate limit for its stored size: 20 MB that deflates to ~20 KB.
BOMB = 20 << 20
# The smallest PNG: one white pixel.
PNG = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                    "1f15c4890000000d49444154789c6360f8ffff3f0005fe02fea7a3a5a50000000049454e44ae426082")
LAUGHS = ('<!DOCTYPE r [<!ENTITY l0 "ha">'
          + "".join('<!ENTITY l%d "%s">' % (i, "&l%d;" % (i - 1) * 10) for i in range(1, 10))
          + '<!ENTITY x SYSTEM "file:///etc/passwd"><!ENTITY % p SYSTEM "file:///etc/passwd">%p;]>')


class Hostile:
    def __init__(self, name, path, kind, refused=None, password=None):
        self.name, self.path, self.kind, self.refused, self.password = name, path, kind, refused, password


def rels(*items):
    """A relationships part of (id, type, target[, external])."""
    body = "".join('<Relationship Id="%s" Type="%s/%s" Target="%s"%s/>'
                   % (i[0], R, i[1], i[2], ' TargetMode="External"' if len(i) > 3 else "") for i in items)
    return ('<Relationships xmlns="%s">%s</Relationships>' % (PR, body)).encode()


def nested(open_tag, close_tag, depth, inner=""):
    return open_tag * depth + inner + close_tag * depth


class Base:
    """The entries of a package `kelmo edit --new` made, in order."""

    def __init__(self, kelmo, folder, kind):
        path = os.path.join(folder, "base." + kind)
        p = subprocess.run([kelmo, "edit", "--new", kind, "-o", path], capture_output=True,
                           stdin=subprocess.DEVNULL)
        if p.returncode != 0:
            raise RuntimeError("kelmo edit --new %s: %s" % (kind, p.stderr.decode(errors="replace")))
        with zipfile.ZipFile(path) as z:
            self.entries = [(info.filename, z.read(info)) for info in z.infolist()]

    def get(self, name):
        return dict(self.entries)[name]

    def write(self, path, replace=None, add=(), drop=(), lie=()):
        """The package with parts replaced, added (name, bytes, [stored]) or
        dropped; each part in `lie` then declares 1000 bytes in its headers."""
        replace = replace or {}
        warnings.filterwarnings("ignore", "Duplicate name", UserWarning)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in self.entries:
                if name not in drop:
                    z.writestr(name, replace.get(name, data))
            for item in add:
                info = zipfile.ZipInfo(item[0], (2024, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_STORED if len(item) > 2 else zipfile.ZIP_DEFLATED
                z.writestr(info, item[1])
        for part in lie:
            lie_about(path, part)
        return path


def lie_about(path, part):
    """Makes the part's declared size (local and central headers) 1000."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    name, at, headers = part.encode(), 0, 0
    while True:
        at = data.find(name, at)
        if at < 0:
            break
        if data[at - 30:at - 26] == b"PK\x03\x04":
            struct.pack_into("<I", data, at - 30 + 22, 1000)
            headers += 1
        elif data[at - 46:at - 42] == b"PK\x01\x02":
            struct.pack_into("<I", data, at - 46 + 24, 1000)
            headers += 1
        at += len(name)
    if headers != 2:
        raise RuntimeError("%s: %d headers of %s, expected 2" % (path, headers, part))
    with open(path, "wb") as f:
        f.write(data)


def bomb(start, end, inner=""):
    return (start + " " * BOMB + inner + end).encode()


def content_types(base, *overrides, defaults=()):
    """The base's [Content_Types].xml with Override and Default lines added."""
    text = base.get("[Content_Types].xml").decode()
    extra = "".join('<Default Extension="%s" ContentType="%s"/>' % d for d in defaults)
    extra += "".join('<Override PartName="/%s" ContentType="%s"/>' % o for o in overrides)
    return text.replace("</Types>", extra + "</Types>").encode()


# --- word processing -------------------------------------------------------

def document(body):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="%s" xmlns:r="%s" '
            'xmlns:wp="%s" xmlns:a="%s" xmlns:pic="%s"><w:body>%s</w:body></w:document>'
            % (W, R, WP, A, PIC, body)).encode()


def paragraph(text, properties=""):
    return "<w:p>%s<w:r><w:t>%s</w:t></w:r></w:p>" % (properties, text)


def inline_picture(rid, number):
    return ('<w:p><w:r><w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/><wp:docPr id="%d" name="p%d"/>'
            '<a:graphic><a:graphicData uri="%s"><pic:pic><pic:nvPicPr><pic:cNvPr id="%d" name="p%d"/>'
            '<pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/>'
            '</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="9525" cy="9525"/>'
            '</a:xfrm><a:prstGeom prst="rect"/></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>'
            '</w:drawing></w:r></w:p>' % (number, number, PIC, number, number, rid))


def word_files(kelmo, folder):
    base = Base(kelmo, folder, "docx")
    made = []
    doc_rels = base.get("word/_rels/document.xml.rels").decode()

    def add_rels(*items):
        return doc_rels.replace("</Relationships>", rels(*items).decode()[len('<Relationships xmlns="%s">' % PR):]).encode()

    def out(name, refused=None, **change):
        path = base.write(os.path.join(folder, name + ".docx"), **change)
        made.append(Hostile(name, path, "docx", refused))

    for lie in (False, True):
        part = "word/document.xml"
        out("docx-bomb-document-" + ("lying" if lie else "true"), part,
            replace={part: bomb('<w:document xmlns:w="%s"><w:body><w:p/>' % W, "</w:body></w:document>")},
            lie=[part] if lie else [])
    out("docx-bomb-styles", "word/styles.xml",
        replace={"word/styles.xml": bomb('<w:styles xmlns:w="%s">' % W, "</w:styles>")})
    header_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"
    out("docx-bomb-header", "word/header1.xml",
        replace={"word/document.xml": document(paragraph("body") + '<w:sectPr><w:headerReference w:type="default" '
                                               'r:id="rIdH"/></w:sectPr>'),
                 "word/_rels/document.xml.rels": add_rels(("rIdH", "header", "header1.xml")),
                 "[Content_Types].xml": content_types(base, ("word/header1.xml", header_type))},
        add=[("word/header1.xml", bomb('<w:hdr xmlns:w="%s">' % W, "</w:hdr>", "<w:p/>"))])
    png = "word/media/image1.png"
    out("docx-bomb-picture",
        replace={"word/document.xml": document(paragraph("picture") + inline_picture("rIdP", 1)),
                 "word/_rels/document.xml.rels": add_rels(("rIdP", "image", "media/image1.png")),
                 "[Content_Types].xml": content_types(base, defaults=[("png", "image/png")])},
        add=[(png, b"\x89PNG\r\n\x1a\n" + b"\0" * BOMB)])
    out("docx-deep-elements", replace={"word/document.xml": document(
        "<w:p><w:r><w:t>top</w:t></w:r>" + nested("<w:x>", "</w:x>", 1000000) + "</w:p>")})
    out("docx-deep-controls", replace={"word/document.xml": document(
        nested("<w:sdt><w:sdtContent>", "</w:sdtContent></w:sdt>", 100000, paragraph("inside")))})
    out("docx-deep-tables", replace={"word/document.xml": document(nested(
        '<w:tbl><w:tblGrid><w:gridCol w:w="100"/></w:tblGrid><w:tr><w:tc>', "</w:tc></w:tr></w:tbl>", 300,
        paragraph("cell")) + paragraph("after"))})
    out("docx-deep-runs", replace={"word/document.xml": document(
        "<w:p>" + nested('<w:hyperlink w:anchor="a">', "</w:hyperlink>", 200000, "<w:r><w:t>x</w:t></w:r>")
        + "</w:p>")})
    huge = "4294967295"
    counts = (
        '<w:p><w:pPr><w:numPr><w:ilvl w:val="2147483647"/><w:numId w:val="-1"/></w:numPr>'
        '<w:tabs><w:tab w:val="left" w:pos="99999999999"/></w:tabs><w:ind w:left="-2147483648"/>'
        '<w:spacing w:line="%s" w:before="%s"/></w:pPr><w:r><w:rPr><w:sz w:val="%s"/>'
        '<w:spacing w:val="-2147483648"/></w:rPr><w:t>counts</w:t></w:r></w:p>'
        '<w:tbl><w:tblGrid>%s</w:tblGrid><w:tr><w:tc><w:tcPr><w:gridSpan w:val="%s"/></w:tcPr>%s</w:tc>'
        '<w:tc><w:tcPr><w:vMerge/><w:gridSpan w:val="2147483647"/></w:tcPr>%s</w:tc></w:tr></w:tbl>'
        '<w:sectPr><w:pgSz w:w="%s" w:h="-1"/><w:pgMar w:top="%s" w:left="-99999999"/>'
        '<w:cols w:num="%s" w:space="%s"/><w:lnNumType w:countBy="%s"/></w:sectPr>'
        % (huge, huge, huge, '<w:gridCol w:w="%s"/>' % huge * 20000, huge, paragraph("a"), paragraph("b"),
           huge, huge, huge, huge, huge))
    numbering = ('<w:numbering xmlns:w="%s"><w:abstractNum w:abstractNumId="0">%s</w:abstractNum>'
                 '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>'
                 % (W, "".join('<w:lvl w:ilvl="%s"><w:start w:val="%s"/><w:numFmt w:val="decimal"/>'
                               '<w:lvlText w:val="%s"/></w:lvl>' % (lvl, huge, "%1." * 500)
                               for lvl in ("0", "8", "9", huge, "-1"))))
    out("docx-huge-counts",
        replace={"word/document.xml": document(counts + paragraph("numbered", '<w:pPr><w:numPr><w:ilvl w:val="0"/>'
                                                                          '<w:numId w:val="1"/></w:numPr></w:pPr>') * 3),
                 "word/_rels/document.xml.rels": add_rels(("rIdN", "numbering", "numbering.xml")),
                 "[Content_Types].xml": content_types(base, ("word/numbering.xml", "application/vnd.openxmlformats-"
                                                       "officedocument.wordprocessingml.numbering+xml"))},
        add=[("word/numbering.xml", numbering.encode())])
    # The document's parts lead back to the document, to each other and to
    # the package's own relationships.
    out("docx-rel-cycles",
        replace={"word/document.xml": document(
                     paragraph("cycles") + '<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/>'
                     '<w:footerReference w:type="default" r:id="rIdSelf"/></w:sectPr>'),
                 "word/_rels/document.xml.rels": add_rels(
                     ("rIdH", "header", "header1.xml"), ("rIdSelf", "footer", "document.xml"),
                     ("rIdS2", "styles", "document.xml"), ("rIdNum", "numbering", "../_rels/.rels"),
                     ("rIdFn", "footnotes", "header1.xml"), ("rIdUp", "settings", "../../../../settings.xml")),
                 "_rels/.rels": base.get("_rels/.rels").decode().replace(
                     "</Relationships>", '<Relationship Id="rIdX" Type="%s/officeDocument" '
                     'Target="word/document.xml"/></Relationships>' % R).encode(),
                 "[Content_Types].xml": content_types(base, ("word/header1.xml", header_type))},
        add=[("word/header1.xml", ('<w:hdr xmlns:w="%s"><w:p><w:r><w:t>head</w:t></w:r></w:p></w:hdr>' % W).encode()),
             ("word/_rels/header1.xml.rels", rels(("rId1", "header", "header1.xml"), ("rId2", "image", "../word/header1.xml"),
                                                  ("rId3", "officeDocument", "document.xml")))])
    out("docx-traversal-names",
        replace={"word/document.xml": document(paragraph("climb") + inline_picture("rIdA", 1)
                                               + inline_picture("rIdB", 2) + inline_picture("rIdC", 3)),
                 "word/_rels/document.xml.rels": add_rels(
                     ("rIdA", "image", "../../../../../tmp/kelmo-climbed.png"), ("rIdB", "image", "media/../../../up.png"),
                     ("rIdC", "image", "/../abs.png")),
                 "[Content_Types].xml": content_types(base, defaults=[("png", "image/png")])},
        add=[("../up.png", PNG), ("../../../../../tmp/kelmo-climbed.png", PNG), ("/../abs.png", PNG),
             ("word/../../x.xml", b"<x/>")])
    out("docx-entities", replace={
        "word/document.xml": ('<?xml version="1.0"?>' + LAUGHS.replace("<!DOCTYPE r", "<!DOCTYPE w:document")
                              + '<w:document xmlns:w="%s"><w:body>%s%s</w:body></w:document>'
                              % (W, paragraph("&l9;&x;&l9;"), paragraph("&#0;&#xD800;&#x110000;&#65;&unknown;"))).encode(),
        "word/styles.xml": ('<?xml version="1.0"?>' + LAUGHS + '<w:styles xmlns:w="%s"><w:style w:type="paragraph" '
                            'w:styleId="&l9;"><w:name w:val="&l9;"/></w:style></w:styles>' % W).encode()})
    out("docx-duplicate-names", add=[("word/document.xml", document(paragraph("second"))),
                                     ("WORD/DOCUMENT.XML", document(paragraph("third")))])
    styles = ('<w:styles xmlns:w="%s">%s</w:styles>'
              % (W, "".join('<w:style w:type="%s" w:styleId="S"><w:name w:val="dup"/><w:basedOn w:val="S"/>'
                            '<w:next w:val="T"/><w:pPr><w:jc w:val="center"/></w:pPr></w:style>'
                            '<w:style w:type="%s" w:styleId="T"><w:basedOn w:val="S"/><w:link w:val="T"/></w:style>'
                            % (kind, kind) for kind in ("paragraph", "character", "table", "numbering"))))
    out("docx-duplicate-styles", replace={
        "word/styles.xml": styles.encode(),
        "word/document.xml": document(paragraph("styled", '<w:pPr><w:pStyle w:val="S"/></w:pPr>')
                                      + paragraph("other", '<w:pPr><w:pStyle w:val="T"/></w:pPr>'))})
    return made


# --- workbooks -------------------------------------------------------------

def worksheet(data, before="", after=""):
    return ('<worksheet xmlns="%s" xmlns:r="%s">%s<sheetData>%s</sheetData>%s</worksheet>'
            % (S, R, before, data, after)).encode()


def workbook_part(*sheets, extra=""):
    return ('<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets>%s</workbook>'
            % (S, R, "".join('<sheet name="%s" sheetId="%s" r:id="%s"/>' % s for s in sheets), extra)).encode()


def sheet_files(kelmo, folder):
    base = Base(kelmo, folder, "xlsx")
    made = []
    sheet = "xl/worksheets/sheet1.xml"
    wb_rels = base.get("xl/_rels/workbook.xml.rels").decode()
    sst_type = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
    sheet_type = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
    drawing_type = "application/vnd.openxmlformats-officedocument.drawing+xml"

    def add_rels(*items):
        return wb_rels.replace("</Relationships>", rels(*items).decode()[len('<Relationships xmlns="%s">' % PR):]).encode()

    def out(name, refused=None, **change):
        path = base.write(os.path.join(folder, name + ".xlsx"), **change)
        made.append(Hostile(name, path, "xlsx", refused))

    for lie in (False, True):
        out("xlsx-bomb-sheet-" + ("lying" if lie else "true"), sheet,
            replace={sheet: bomb('<worksheet xmlns="%s">' % S, "</worksheet>", "<sheetData/>")},
            lie=[sheet] if lie else [])
    out("xlsx-bomb-strings", "xl/sharedStrings.xml",
        replace={sheet: worksheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'),
                 "xl/_rels/workbook.xml.rels": add_rels(("rIdS", "sharedStrings", "sharedStrings.xml")),
                 "[Content_Types].xml": content_types(base, ("xl/sharedStrings.xml", sst_type))},
        add=[("xl/sharedStrings.xml", bomb('<sst xmlns="%s"><si><t>' % S, "</t></si></sst>"))])
    out("xlsx-bomb-styles", "xl/styles.xml",
        replace={"xl/styles.xml": bomb('<styleSheet xmlns="%s">' % S, "</styleSheet>")})
    out("xlsx-bomb-drawing", "xl/drawings/drawing1.xml", replace={
        sheet: worksheet('<row r="1"><c r="A1"><v>1</v></c></row>', after='<drawing r:id="rD"/>'),
        "[Content_Types].xml": content_types(base, ("xl/drawings/drawing1.xml", drawing_type))},
        add=[("xl/worksheets/_rels/sheet1.xml.rels", rels(("rD", "drawing", "../drawings/drawing1.xml"))),
             ("xl/drawings/drawing1.xml", bomb('<xdr:wsDr xmlns:xdr="%s">' % XDR, "</xdr:wsDr>"))])
    out("xlsx-deep-elements", replace={sheet: worksheet(
        '<row r="1"><c r="A1" t="inlineStr"><is><t>top</t></is></c></row>' + nested("<x>", "</x>", 300000))})
    deep = "(" * 5000 + "1" + ")" * 5000
    out("xlsx-deep-formulas", replace={sheet: worksheet(
        '<row r="1"><c r="A1"><f>%s</f></c><c r="B1"><f>%s</f></c><c r="C1"><f>%s</f></c>'
        '<c r="D1"><f>%s</f></c><c r="E1"><f>%s</f></c></row>'
        % (deep, "(" * 200000 + "1" + ")" * 200000, "1+" * 100000 + "1", "-" * 100000 + "1",
           "SUM(" * 3000 + "1" + ")" * 3000))})
    merge_all = '<mergeCells count="4294967295"><mergeCell ref="A1:XFD1048576"/><mergeCell ref="B2:A1"/></mergeCells>'
    out("xlsx-huge-counts", replace={
        sheet: worksheet(
            '<row r="1" spans="1:16384" ht="1e308" customHeight="1"><c r="A1" s="4294967295" t="s"><v>4294967295</v></c>'
            '<c r="B1" t="n"><v>1e309</v></c><c r="C1" t="e"><v>#NOPE!</v></c></row>'
            '<row r="4294967297"><c r="A4294967297"><v>1</v></c></row><row r="-1"><c r="XFE1"><v>2</v></c></row>'
            '<row r="2"><c r="A99999999999999"><v>3</v></c><c r="B2" t="inlineStr"><is><t>%s</t></is></c></row>'
            % ("w" * 40000),
            before='<dimension ref="A1:XFD1048576"/><cols><col min="1" max="16384" width="1e308"/>'
                   '<col min="0" max="4294967295" width="-1"/></cols>',
            after=merge_all),
        "xl/styles.xml": ('<styleSheet xmlns="%s"><numFmts count="4294967295"><numFmt numFmtId="4294967295" '
                          'formatCode="%s"/></numFmts><fonts count="2147483647"><font/></fonts><cellXfs count="2147483647">'
                          '<xf numFmtId="4294967295" fontId="4294967295" fillId="99" borderId="99" xfId="99"/>'
                          '</cellXfs></styleSheet>' % (S, "0" * 5000 + ";" * 1000)).encode(),
        "xl/workbook.xml": workbook_part(("Sheet1", "4294967295", "rId1"), extra=
                                         '<definedNames><definedName name="n" localSheetId="2147483647">%s</definedName>'
                                         '</definedNames>' % ("A1," * 20000 + "A1"))})
    # The workbook names itself and one part twice as its sheets; the
    # sheet's drawing is the sheet, the drawing's picture the workbook.
    out("xlsx-rel-cycles", replace={
        "xl/workbook.xml": workbook_part(("One", "1", "rId1"), ("Self", "2", "rIdSelf"), ("Again", "3", "rIdAgain"),
                                         ("Missing", "4", "rIdNone")),
        "xl/_rels/workbook.xml.rels": add_rels(("rIdSelf", "worksheet", "workbook.xml"),
                                               ("rIdAgain", "worksheet", "worksheets/sheet1.xml"),
                                               ("rIdSS", "sharedStrings", "worksheets/sheet1.xml"),
                                               ("rIdStyle2", "styles", "workbook.xml")),
        sheet: worksheet('<row r="1"><c r="A1"><f>Self!A1+Again!A1</f></c></row>', after='<drawing r:id="rD"/>'),
        "[Content_Types].xml": content_types(base, ("xl/drawings/drawing1.xml", drawing_type))},
        add=[("xl/worksheets/_rels/sheet1.xml.rels", rels(("rD", "drawing", "../drawings/drawing1.xml"),
                                                           ("rSelf", "drawing", "sheet1.xml"))),
             ("xl/drawings/drawing1.xml", ('<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s"><xdr:oneCellAnchor>'
                                          '<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>'
                                          '<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="9525" cy="9525"/><xdr:pic>'
                                          '<xdr:nvPicPr><xdr:cNvPr id="2" name="p"/><xdr:cNvPicPr/></xdr:nvPicPr>'
                                          '<xdr:blipFill><a:blip r:embed="rP"/></xdr:blipFill><xdr:spPr/></xdr:pic>'
                                          '<xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>' % (XDR, A, R)).encode()),
             ("xl/drawings/_rels/drawing1.xml.rels", rels(("rP", "image", "../workbook.xml"),
                                                          ("rQ", "drawing", "drawing1.xml")))])
    out("xlsx-traversal-names", replace={
        sheet: worksheet('<row r="1"><c r="A1"><v>1</v></c></row>', after='<drawing r:id="rD"/>'),
        "[Content_Types].xml": content_types(base, ("xl/drawings/drawing1.xml", drawing_type),
                                             defaults=[("png", "image/png")])},
        add=[("xl/worksheets/_rels/sheet1.xml.rels", rels(("rD", "drawing", "../drawings/drawing1.xml"))),
             ("xl/drawings/drawing1.xml", ('<xdr:wsDr xmlns:xdr="%s" xmlns:a="%s" xmlns:r="%s">%s</xdr:wsDr>'
                                          % (XDR, A, R, "".join(
                                              '<xdr:oneCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>0'
                                              '</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>'
                                              '<xdr:ext cx="9525" cy="9525"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="%d" '
                                              'name="p"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed='
                                              '"%s"/></xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/>'
                                              '</xdr:oneCellAnchor>' % (i, i + 2, rid)
                                              for i, rid in enumerate(("rA", "rB", "rC"))))).encode()),
             ("xl/drawings/_rels/drawing1.xml.rels", rels(("rA", "image", "../../../../../tmp/kelmo-climbed.png"),
                                                          ("rB", "image", "../media/../../../up.png"),
                                                          ("rC", "image", "/../abs.png"))),
             ("../../../../../tmp/kelmo-climbed.png", PNG), ("../up.png", PNG), ("/../abs.png", PNG),
             ("xl/../../x.xml", b"<x/>")])
    out("xlsx-entities", replace={
        sheet: ('<?xml version="1.0"?>' + LAUGHS.replace("<!DOCTYPE r", "<!DOCTYPE worksheet")
                + '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&l9;&x;</t></is></c>'
                '<c r="B1" t="s"><v>0</v></c><c r="C1"><f>"&l9;"</f></c></row></sheetData></worksheet>' % S).encode(),
        "xl/_rels/workbook.xml.rels": add_rels(("rIdS", "sharedStrings", "sharedStrings.xml")),
        "[Content_Types].xml": content_types(base, ("xl/sharedStrings.xml", sst_type))},
        add=[("xl/sharedStrings.xml", ('<?xml version="1.0"?>' + LAUGHS.replace("<!DOCTYPE r", "<!DOCTYPE sst")
                                       + '<sst xmlns="%s"><si><t>&l9;&x;&#0;&#xFFFF;</t></si></sst>' % S).encode())])
    out("xlsx-duplicate-names", replace={
        "xl/workbook.xml": workbook_part(("Same", "1", "rId1"), ("same", "1", "rId2"), ("Same", "2", "rId3")),
        "xl/_rels/workbook.xml.rels": add_rels(("rId2", "worksheet", "worksheets/sheet2.xml"),
                                               ("rId3", "worksheet", "worksheets/sheet2.xml"),
                                               ("rId1", "worksheet", "worksheets/sheet2.xml")),
        sheet: worksheet('<row r="1"><c r="A1"><v>1</v></c><c r="A1"><v>2</v></c></row><row r="1"><c r="A1">'
                         '<v>3</v></c></row>'),
        "[Content_Types].xml": content_types(base, ("xl/worksheets/sheet2.xml", sheet_type))},
        add=[("xl/worksheets/sheet2.xml", worksheet('<row r="1"><c r="A1"><f>Same!A1+same!A1</f></c></row>')),
             (sheet, worksheet('<row r="1"><c r="A1"><v>4</v></c></row>'))])
    return made


# --- presentations ---------------------------------------------------------

def slide(tree):
    return ('<p:sld xmlns:p="%s" xmlns:a="%s" xmlns:r="%s"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/>'
            '<p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>%s</p:spTree></p:cSld></p:sld>' % (P, A, R, tree)).encode()


def text_shape(number, text, body=""):
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="t%d"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr>'
            '<a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"/>'
            '</p:spPr><p:txBody><a:bodyPr%s/><a:p><a:r><a:t>%s</a:t></a:r></a:p></p:txBody></p:sp>'
            % (number, number, body, text))


def slide_files(kelmo, folder):
    base = Base(kelmo, folder, "pptx")
    made = []
    names = [name for name, _ in base.entries]
    part = next(n for n in names if n.startswith("ppt/slides/slide"))
    part_rels = "ppt/slides/_rels/" + part.rsplit("/", 1)[1] + ".rels"
    own_rels = base.get(part_rels).decode()
    pres_rels = base.get("ppt/_rels/presentation.xml.rels").decode()

    def with_rels(text, *items):
        return text.replace("</Relationships>", rels(*items).decode()[len('<Relationships xmlns="%s">' % PR):]).encode()

    def out(name, refused=None, **change):
        path = base.write(os.path.join(folder, name + ".pptx"), **change)
        made.append(Hostile(name, path, "pptx", refused))

    for lie in (False, True):
        out("pptx-bomb-slide-" + ("lying" if lie else "true"), part,
            replace={part: bomb('<p:sld xmlns:p="%s"><p:cSld><p:spTree>' % P, "</p:spTree></p:cSld></p:sld>")},
            lie=[part] if lie else [])
    layout = next(n for n in names if n.startswith("ppt/slideLayouts/slideLayout") and n.endswith(".xml"))
    out("pptx-bomb-layout", layout,
        replace={layout: bomb('<p:sldLayout xmlns:p="%s"><p:cSld><p:spTree>' % P, "</p:spTree></p:cSld></p:sldLayout>")})
    out("pptx-deep-groups", replace={part: slide(nested(
        '<p:grpSp><p:nvGrpSpPr><p:cNvPr id="5" name="g"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>',
        "</p:grpSp>", 20000, text_shape(6, "deep")))})
    out("pptx-deep-elements", replace={part: slide(text_shape(2, "top") + nested("<p:x>", "</p:x>", 300000))})
    huge = "4294967295"
    out("pptx-huge-counts", replace={
        part: slide(text_shape(2, "counts", ' numCol="2147483647" spcCol="%s" lIns="-2147483648" rot="%s"' % (huge, huge))
                    + '<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="3" name="t"/><p:cNvGraphicFramePr/><p:nvPr/>'
                    '</p:nvGraphicFramePr><p:xfrm><a:off x="0" y="0"/><a:ext cx="%s" cy="%s"/></p:xfrm><a:graphic>'
                    '<a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>%s'
                    '</a:tblGrid><a:tr h="%s"><a:tc gridSpan="2147483647" rowSpan="2147483647"><a:txBody><a:bodyPr/>'
                    '<a:p><a:pPr lvl="2147483647"><a:buAutoNum type="arabicPeriod" startAt="%s"/></a:pPr><a:r>'
                    '<a:rPr sz="%s"/><a:t>cell</a:t></a:r></a:p></a:txBody></a:tc></a:tr></a:tbl></a:graphicData>'
                    '</a:graphic></p:graphicFrame>' % (huge, huge, '<a:gridCol w="%s"/>' % huge * 20000, huge, huge,
                                                       huge)),
        "ppt/presentation.xml": base.get("ppt/presentation.xml").decode().replace(
            '<p:sldSz cx="9144000" cy="6858000"', '<p:sldSz cx="2147483647" cy="-1"').replace(
            '<p:sldId id="256"', '<p:sldId id="%s"' % huge).encode()})
    out("pptx-rel-cycles", replace={
        part_rels: with_rels(own_rels, ("rSelf", "slide", part.rsplit("/", 1)[1]),
                             ("rNotes", "notesSlide", part.rsplit("/", 1)[1]),
                             ("rPres", "slideLayout", "../presentation.xml")),
        "ppt/_rels/presentation.xml.rels": with_rels(pres_rels, ("rIdTwice", "slide", part[4:]),
                                                     ("rIdPres", "slide", "presentation.xml"),
                                                     ("rIdM2", "slideMaster", part[4:])),
        "ppt/presentation.xml": base.get("ppt/presentation.xml").decode().replace(
            "</p:sldIdLst>", '<p:sldId id="257" r:id="rIdTwice"/><p:sldId id="258" r:id="rIdPres"/>'
            '<p:sldId id="256" r:id="rIdTwice"/></p:sldIdLst>').replace(
            "</p:sldMasterIdLst>", '<p:sldMasterId id="2147483649" r:id="rIdM2"/></p:sldMasterIdLst>').encode()})
    pictures = "".join(
        '<p:pic><p:nvPicPr><p:cNvPr id="%d" name="p"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill>'
        '<a:blip r:embed="%s"/></p:blipFill><p:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="9525" cy="9525"/></a:xfrm>'
        '<a:prstGeom prst="rect"/></p:spPr></p:pic>' % (i + 3, rid) for i, rid in enumerate(("rA", "rB", "rC")))
    out("pptx-traversal-names", replace={
        part: slide(text_shape(2, "climb") + pictures),
        part_rels: with_rels(own_rels, ("rA", "image", "../../../../../tmp/kelmo-climbed.png"),
                             ("rB", "image", "../media/../../../up.png"), ("rC", "image", "/../abs.png")),
        "[Content_Types].xml": content_types(base, defaults=[("png", "image/png")])},
        add=[("../../../../../tmp/kelmo-climbed.png", PNG), ("../up.png", PNG), ("/../abs.png", PNG),
             ("ppt/../../x.xml", b"<x/>")])
    out("pptx-entities", replace={part: ('<?xml version="1.0"?>' + LAUGHS.replace("<!DOCTYPE r", "<!DOCTYPE p:sld")
                                         + slide(text_shape(2, "&l9;&x;&#0;")).decode()).encode()})
    out("pptx-duplicate-names", add=[(part, slide(text_shape(2, "second"))),
                                     (part.upper(), slide(text_shape(2, "third")))])
    return made


# --- plain text and compound files -----------------------------------------

def text_files(folder):
    files = {
        "csv-huge-field": b'"' + b"f" * (4 << 20) + b'",b\r\n',
        "csv-many-columns": b"," * 200000 + b"x\r\n" + b"a,b\r\n",
        "csv-open-quote": b'a,"' + b"x\r\n" * 300000,
        "csv-controls": bytes(range(256)) * 64 + b"\xef\xbb\xbf\xff\xfe\r\r\n\0,\0",
        "csv-many-rows": b"\r\n" * 1100000 + b"last\r\n",
    }
    made = []
    for name, data in files.items():
        path = os.path.join(folder, name + ".csv")
        with open(path, "wb") as f:
            f.write(data)
        made.append(Hostile(name, path, "csv"))
    return made


def compound_files(folder):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import cfb_build
    made = []

    def out(name, data, password=None):
        path = os.path.join(folder, name + ".cfb")
        with open(path, "wb") as f:
            f.write(data)
        made.append(Hostile(name, path, "cfb", password=password))

    agile = ('<?xml version="1.0"?>' + LAUGHS + '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
             'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password"><keyData saltSize="16" '
             'blockSize="16" keyBits="4294967295" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" '
             'hashAlgorithm="SHA512" saltValue="&l9;"/><keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/'
             'office/2006/keyEncryptor/password"><p:encryptedKey spinCount="4294967295" saltSize="16" blockSize="16" '
             'keyBits="256" hashSize="64" cipherAlgorithm="AES" cipherChaining="ChainingModeCBC" hashAlgorithm="SHA512" '
             'saltValue="AAAAAAAAAAAAAAAAAAAAAA==" encryptedVerifierHashInput="AAAAAAAAAAAAAAAAAAAAAA==" '
             'encryptedVerifierHashValue="AAAAAAAAAAAAAAAAAAAAAA==" encryptedKeyValue="AAAAAAAAAAAAAAAAAAAAAA=="/>'
             '</keyEncryptor></keyEncryptors></encryption>')
    info = struct.pack("<HHI", 4, 4, 0x40) + agile.encode()
    # The package declares far more than the stream holds.
    out("cfb-agile-hostile", cfb_build.build_cfb([("EncryptionInfo", info),
                                                  ("EncryptedPackage", struct.pack("<Q", 1 << 62) + b"\0" * 4096)]),
        password="secret")
    standard = struct.pack("<HHI", 3, 2, 0x24) + struct.pack("<I", 0xFFFFFFF0) + b"\0" * 64
    out("cfb-standard-lying-header", cfb_build.build_cfb([("EncryptionInfo", standard),
                                                          ("EncryptedPackage", struct.pack("<Q", 1 << 40))]),
        password="secret")
    data = bytearray(cfb_build.build_cfb([("Big", b"b" * 8192), ("WordDocument", b"w" * 5000)]))
    # Every FAT entry points at sector 1, so each chain loops.
    fat = 512
    for i in range(1, 128):
        struct.pack_into("<I", data, fat + 4 * i, 1)
    out("cfb-fat-cycle", bytes(data))
    data = bytearray(cfb_build.build_cfb([("WordDocument", b"w" * 100)]))
    struct.pack_into("<I", data, 0x2C, 0x7FFFFFFF)  # FAT sectors declared
    struct.pack_into("<I", data, 0x40, 0xFFFFFFF0)  # mini-FAT sectors declared
    struct.pack_into("<I", data, 0x48, 0x7FFFFFFF)  # DIFAT sectors declared
    out("cfb-huge-counts", bytes(data))
    return made


def doc_files(folder):
    """DOC drawings doc_build.py writes: 100,000 floating shapes (9 MB), each
    with its own drawn-object character and anchor, every hundredth a
    picture frame sharing one of four store entries (250 users each), read,
    dumped and saved within the sweep's bounds; and small ones of shapes
    without anchors, client anchors and text-box numbers naming nothing,
    groups nested 1,000 deep, and drawings in a header with text-box
    numbers in and past the header text-box story."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import doc_build
    import kelmo_check
    pictures = [kelmo_check.grey_png(k + 1, 1) for k in range(4)]
    files = {
        "doc-100000-shapes": doc_build.many_shapes(100000, pictures=pictures),
        # Half the shapes without an anchor, their characters without one.
        "doc-shapes-without-anchors": doc_build.many_shapes(20, per_paragraph=5, pictures=pictures[:1],
                                                            picture_every=3, unanchored=range(0, 20, 2)),
        # Client anchors past the anchor table, negative and 4 GB.
        "doc-client-anchors-past": doc_build.many_shapes(
            8, pictures=pictures[:1], picture_every=2, client_anchor=lambda i: [8, 1 << 20, -1, 0xFFFFFFF0][i % 4]),
        # Text-box numbers with no text-box story: 0, small, past, 4 GB.
        "doc-text-box-numbers": doc_build.many_shapes(
            8, text_id=lambda i: [0, 0x10000, 0x7FFF0000, 0xFFFFFFFF][i % 4]),
        # The first shape inside groups nested 1,000 deep.
        "doc-groups-1000-deep": doc_build.many_shapes(4, nest_first=1000),
        # Drawings in the header: a text box, a picture frame, a rectangle.
        "doc-header-drawings": doc_build.header_drawings(png=pictures[0]),
        # The header box's number past the header text-box story, the
        # body's at 4 GB.
        "doc-header-text-box-past": doc_build.header_drawings(png=pictures[0], text_ids=(0xFFFFFFFF, 0x7FFF0000)),
    }
    made = []
    for name, data in files.items():
        path = os.path.join(folder, name + ".doc")
        with open(path, "wb") as f:
            f.write(data)
        made.append(Hostile(name, path, "doc"))
    return made


# --- small files that cost much --------------------------------------------

# The growth files' counts: (comments, table depth, sheets). By default a
# hundredth of the comments and a sixteenth of the sheets that once ran past
# two minutes, so that every verb over them stays a few seconds under the
# sanitizers; KELMO_HOSTILE_COUNTS=full builds the full ones. How time follows
# the count is the growth check's and its bench's to measure.
GROWTH_COUNTS = {"sweep": (10000, 10000, 4000), "full": (1000000, 10000, 65000)}


def cost_files(kelmo, folder, counts=None):
    """Files that crashed a verb, cost far more than their size or lost an
    edit: styles of kinds that hold no paragraph properties but carry them,
    a first paragraph that starts with a field and a body without one,
    entry names holding controls or climbing out, one long shared string
    shown by many cells, one cell in a sheet's last place, a text whose CSV
    grows many times, and many comments, deeply nested tables, many sheets."""
    import growth_files
    import hostile_books
    comments, depth, sheets = counts or GROWTH_COUNTS[os.environ.get("KELMO_HOSTILE_COUNTS", "sweep")]
    made = []
    base = Base(kelmo, folder, "docx")

    def word(name, **change):
        made.append(Hostile(name, base.write(os.path.join(folder, name + ".docx"), **change), "docx"))

    kinds = "".join('<w:style w:type="%s" w:styleId="%s"><w:name w:val="%s"/><w:pPr><w:ind w:left="720"/>'
                    '<w:jc w:val="center"/></w:pPr><w:rPr><w:b/></w:rPr></w:style>' % (kind, kind[0].upper(), kind)
                    for kind in ("character", "numbering", "table"))
    styles = base.get("word/styles.xml").decode()
    word("docx-style-kinds-with-paragraph", replace={
        "word/styles.xml": styles.replace("</w:styles>", kinds + "</w:styles>").encode(),
        "word/document.xml": document(
            '<w:p><w:pPr><w:pStyle w:val="N"/></w:pPr><w:r><w:rPr><w:rStyle w:val="C"/></w:rPr>'
            "<w:t>styled</w:t></w:r></w:p>")})
    word("docx-field-first", replace={"word/document.xml": document(
        '<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> AUTHOR </w:instrText></w:r>'
        '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>Ann</w:t></w:r>'
        '<w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t xml:space="preserve"> wrote</w:t></w:r></w:p>'
        '<w:p><w:fldSimple w:instr=" AUTHOR "><w:r><w:t>Bo</w:t></w:r></w:fldSimple></w:p>')})
    word("docx-empty-body", replace={"word/document.xml": document("")})
    word("docx-control-names", add=[
        ("word/\x1b]0;title\x07\x1b[2J.xml", b"<x/>"), ("word/two\nlines.xml", b"<x/>"),
        ("word/tab\there\r.xml", b"<x/>"), ("word/\x7f\u0085\u009b.xml", b"<x/>"),
        ("../climbed.xml", b"<x/>"), ("word/../../up.xml", b"<x/>"), ("..\\back.xml", b"<x/>"),
        ("/rooted.xml", b"<x/>")])

    def book(name, make, **options):
        path = os.path.join(folder, name + ".xlsx")
        make(path, **options)
        made.append(Hostile(name, path, "xlsx"))

    # Smaller grids than the (12 x 1000, 16 x 1000): the same shapes,
    # with outputs of megabytes rather than gigabytes (a peer that shows the
    # whole long string writes 100 MB of it).
    book("xlsx-long-shared-string", hostile_books.long_shared_string, cols=5, rows=20)
    book("xlsx-far-corner", hostile_books.far_corner)
    book("xlsx-wide-csv-text", hostile_books.wide_csv_text, cols=16, rows=50)
    for name, make, count in (("docx-many-comments", growth_files.docx_comments, comments),
                              ("docx-nested-tables", growth_files.docx_nested_tables, depth),
                              ("xlsx-many-sheets", growth_files.xlsx_sheets, sheets)):
        kind = name.split("-")[0]
        path = os.path.join(folder, name + "." + kind)
        if make is growth_files.docx_comments:
            # A million ranges would pass the XML reader's node budget.
            make(path, count, ranges=count < 1000000)
        else:
            make(path, count)
        made.append(Hostile(name, path, kind))
    return made


def build(kelmo, folder):
    return (word_files(kelmo, folder) + sheet_files(kelmo, folder) + slide_files(kelmo, folder)
            + text_files(folder) + doc_files(folder) + compound_files(folder) + cost_files(kelmo, folder))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: hostile_files.py KELMO DIR")
    os.makedirs(sys.argv[2], exist_ok=True)
    for made in build(sys.argv[1], sys.argv[2]):
        print("%s\t%s\t%s" % (made.kind, made.refused or "-", made.path))
