"""Packages whose size is one count: comments, table depth, sheets. The
growth checks (kelmo_growth.py) and the benches (bench/growth_bench.py) build
them at sizes of their choosing, so a step whose cost grows faster than the
count shows as time that grows faster than the file.

Parts are written piece by piece, so a million comments never sit whole in
Python's memory."""

import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
PKG_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
OFFICE_DOC = R + "/officeDocument"
DOCX_MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
DOCX_COMMENTS = "application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"
XLSX_MAIN = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
XLSX_SHEET = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
XLSX_STRINGS = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"
XML_DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
CHUNK = 4096


def _write_chunks(archive, name, pieces):
    """One entry written from an iterable of texts, a few thousand at a time."""
    with archive.open(name, "w") as f:
        buffered = []
        for piece in pieces:
            buffered.append(piece)
            if len(buffered) >= CHUNK:
                f.write("".join(buffered).encode())
                buffered = []
        if buffered:
            f.write("".join(buffered).encode())


def _package_rels(target):
    return (XML_DECL + '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s" Target="%s"/>'
            "</Relationships>" % (PKG_RELS, OFFICE_DOC, target))


def docx_comments(path, count, per_paragraph=1, ranges=True):
    """A document of `count` comments, `per_paragraph` to a paragraph; each
    is referenced from a run of one word, spans that run when `ranges` (a
    million with ranges would pass the XML reader's node budget) and holds
    one paragraph of its own text."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        z.writestr("[Content_Types].xml", XML_DECL + (
            '<Types xmlns="%s"><Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="%s"/>'
            '<Override PartName="/word/comments.xml" ContentType="%s"/></Types>' % (CT, DOCX_MAIN, DOCX_COMMENTS)))
        z.writestr("_rels/.rels", _package_rels("word/document.xml"))
        z.writestr("word/_rels/document.xml.rels", XML_DECL + (
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/comments" Target="comments.xml"/>'
            "</Relationships>" % (PKG_RELS, R)))

        def body():
            yield XML_DECL + '<w:document xmlns:w="%s" xmlns:r="%s"><w:body>' % (W, R)
            for first in range(0, count, per_paragraph):
                yield "<w:p>"
                for i in range(first, min(count, first + per_paragraph)):
                    run = '<w:r><w:t>w%d</w:t><w:commentReference w:id="%d"/></w:r>' % (i, i)
                    if ranges:
                        run = '<w:commentRangeStart w:id="%d"/>%s<w:commentRangeEnd w:id="%d"/>' % (i, run, i)
                    yield run
                yield "</w:p>"
            yield "<w:p><w:r><w:t>end</w:t></w:r></w:p></w:body></w:document>"

        def comments():
            yield XML_DECL + '<w:comments xmlns:w="%s">' % W
            for i in range(count):
                yield ('<w:comment w:id="%d" w:author="A"><w:p><w:r><w:t>c%d</w:t></w:r></w:p></w:comment>' % (i, i))
            yield "</w:comments>"

        _write_chunks(z, "word/document.xml", body())
        _write_chunks(z, "word/comments.xml", comments())
    return path


def docx_nested_tables(path, depth):
    """A document whose body holds one table `depth` deep: each table's one
    cell holds the next table and a paragraph naming its level."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        z.writestr("[Content_Types].xml", XML_DECL + (
            '<Types xmlns="%s"><Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="%s"/></Types>' % (CT, DOCX_MAIN)))
        z.writestr("_rels/.rels", _package_rels("word/document.xml"))

        def body():
            yield XML_DECL + '<w:document xmlns:w="%s"><w:body>' % W
            for _ in range(depth):
                yield "<w:tbl><w:tr><w:tc>"
            for level in range(depth, 0, -1):
                yield "<w:p><w:r><w:t>d%d</w:t></w:r></w:p></w:tc></w:tr></w:tbl>" % level
            yield "<w:p/></w:body></w:document>"

        _write_chunks(z, "word/document.xml", body())
    return path


def xlsx_sheets(path, count):
    """A workbook of `count` sheets named S1...; sheet i holds i in A1 and a
    shared string in B1."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        _write_chunks(z, "[Content_Types].xml", [XML_DECL + (
            '<Types xmlns="%s"><Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="%s"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="%s"/>' % (CT, XLSX_MAIN, XLSX_STRINGS))]
            + ['<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%s"/>' % (i, XLSX_SHEET)
               for i in range(1, count + 1)] + ["</Types>"])
        z.writestr("_rels/.rels", _package_rels("xl/workbook.xml"))
        _write_chunks(z, "xl/workbook.xml", [XML_DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets>' % (S, R)]
                      + ['<sheet name="S%d" sheetId="%d" r:id="rId%d"/>' % (i, i, i) for i in range(1, count + 1)]
                      + ["</sheets></workbook>"])
        _write_chunks(z, "xl/_rels/workbook.xml.rels", [XML_DECL + '<Relationships xmlns="%s">' % PKG_RELS]
                      + ['<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, R, i)
                         for i in range(1, count + 1)]
                      + ['<Relationship Id="rId%d" Type="%s/sharedStrings" Target="sharedStrings.xml"/>'
                         % (count + 1, R), "</Relationships>"])
        z.writestr("xl/sharedStrings.xml", XML_DECL + '<sst xmlns="%s" count="%d" uniqueCount="1"><si><t>shared</t>'
                   "</si></sst>" % (S, count))
        for i in range(1, count + 1):
            z.writestr("xl/worksheets/sheet%d.xml" % i, XML_DECL + (
                '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1"><v>%d</v></c><c r="B1" t="s"><v>0</v></c>'
                "</row></sheetData></worksheet>" % (S, i)))
    return path


def xlsx_tall_sheet(path, rows):
    """A workbook of one sheet `rows` rows tall: row r holds r in A and an
    inline text in B."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        z.writestr("[Content_Types].xml", XML_DECL + (
            '<Types xmlns="%s"><Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="%s"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%s"/></Types>' % (CT, XLSX_MAIN, XLSX_SHEET)))
        z.writestr("_rels/.rels", _package_rels("xl/workbook.xml"))
        z.writestr("xl/workbook.xml", XML_DECL + '<workbook xmlns="%s" xmlns:r="%s"><sheets>'
                   '<sheet name="Tall" sheetId="1" r:id="rId1"/></sheets></workbook>' % (S, R))
        z.writestr("xl/_rels/workbook.xml.rels", XML_DECL + '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="%s/worksheet" Target="worksheets/sheet1.xml"/></Relationships>' % (PKG_RELS, R))
        _write_chunks(z, "xl/worksheets/sheet1.xml", [XML_DECL + '<worksheet xmlns="%s"><sheetData>' % S]
                      + ['<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="inlineStr"><is><t>row</t></is></c></row>'
                         % (r, r, r, r) for r in range(1, rows + 1)] + ["</sheetData></worksheet>"])
    return path
