# kelmo-check
"""A part that the ZIP limits refuse fails the open in every verb, with one
line naming the part and why (status 1, no OUT written), rather than a
document shown or saved without it. Built here: a workbook whose only sheet
is a bomb declaring its true size (20 MB of spaces past the limit for its
stored size) or a lying one, and documents whose main part or styles part is
such a bomb; and hostile_files.py's workbooks whose shared strings or drawing,
a document whose header, and presentations whose slide or layout is one."""
import os
import struct

import kelmo_check as kc

W = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
WORD = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
TYPES = '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
RELS = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
DEFAULTS = ('<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>')
MAIN = "application/vnd.openxmlformats-officedocument."
BOMB = 20 << 20
SHEET = "xl/worksheets/sheet1.xml"
LIMIT = "passes the size limit: declared"


def bomb(start, inner, end):
    return (start + " " * BOMB + inner + end).encode()


def override(part, kind):
    return '<Override PartName="/%s" ContentType="%s%s+xml"/>' % (part, MAIN, kind)


def relationship(kind, target):
    return '<Relationship Id="rId1" Type="%s%s" Target="%s"/>' % (REL, kind, target)


def lie_about(path, part):
    """Makes the part's declared size (local and central headers) small."""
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
        kc.fail("%s: %d headers of %s found, expected 2" % (path, headers, part))
    with open(path, "wb") as f:
        f.write(data)


def workbook(path, lie):
    kc.write_zip(path, {
        "[Content_Types].xml": TYPES + DEFAULTS + override("xl/workbook.xml", "spreadsheetml.sheet.main")
        + override(SHEET, "spreadsheetml.worksheet") + "</Types>",
        "_rels/.rels": RELS + relationship("officeDocument", "xl/workbook.xml") + "</Relationships>",
        "xl/workbook.xml": '<workbook %s %s><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>'
        '</workbook>' % (W, R),
        "xl/_rels/workbook.xml.rels": RELS + relationship("worksheet", "worksheets/sheet1.xml") + "</Relationships>",
        SHEET: bomb("<worksheet %s>" % W, "<sheetData/>", "</worksheet>"),
    }, deflated=True)
    if lie:
        lie_about(path, SHEET)
    return path


def document(path, bombed):
    body = '<w:document %s><w:body><w:p><w:r><w:t>text</w:t></w:r></w:p></w:body></w:document>' % WORD
    styles = '<w:styles %s></w:styles>' % WORD
    if bombed == "word/document.xml":
        body = bomb('<w:document %s>' % WORD, '<w:body><w:p/></w:body>', '</w:document>')
    else:
        styles = bomb('<w:styles %s>' % WORD, '', '</w:styles>')
    kc.write_zip(path, {
        "[Content_Types].xml": TYPES + DEFAULTS + override("word/document.xml", "wordprocessingml.document.main")
        + override("word/styles.xml", "wordprocessingml.styles") + "</Types>",
        "_rels/.rels": RELS + relationship("officeDocument", "word/document.xml") + "</Relationships>",
        "word/_rels/document.xml.rels": RELS + relationship("styles", "styles.xml") + "</Relationships>",
        "word/document.xml": body,
        "word/styles.xml": styles,
    }, deflated=True)
    return path


work = kc.scratch_dir("kelmo-refused-")
out = lambda name: os.path.join(work, name)
cases = []  # (kelmo arguments, OUT or None, texts standard error must hold)
for book, lie in (("true", False), ("lying", True)):
    f = workbook(out(book + ".xlsx"), lie)
    # The sheet is named, and the true size's refusal says which limit.
    must = ["sheet 'Sheet1': part " + SHEET] + ([] if lie else [LIMIT])
    cases += [
        (["text", f], None, must),
        (["text", f, "--json"], None, must),
        (["dump", f, "cells"], None, must),
        (["convert", f, out(book + "-written.csv")], out(book + "-written.csv"), must),
        (["edit", f, "-o", out(book + "-written")], out(book + "-written"), must),
    ]
for doc, part in (("main", "word/document.xml"), ("styles", "word/styles.xml")):
    f = document(out(doc + ".docx"), part)
    must = ["part " + part, LIMIT]
    cases += [
        (["text", f], None, must),
        (["dump", f, "tree"], None, must),
        (["edit", f, "-o", out(doc + "-written")], out(doc + "-written"), must),
    ]

# Parts read after the open (shared strings at the first cell shown, a
# header by the glyph view) and a presentation's slide and layout, from the
# hostile files every verb is swept over.
import hostile_files  # noqa: E402

built = {h.name: h for h in hostile_files.build(kc.kelmo(), kc.scratch_dir("kelmo-refused-built-")) if h.refused}
for name, verbs in (
        ("xlsx-bomb-strings", [["text"], ["dump", "cells"], ["convert", "csv"], ["edit"]]),
        ("xlsx-bomb-drawing", [["dump", "shapes"], ["text"]]),
        ("docx-bomb-header", [["dump", "glyphs"], ["text"], ["edit"]]),
        ("pptx-bomb-slide-true", [["text"], ["dump", "slides"], ["dump", "animations"], ["edit"]]),
        ("pptx-bomb-slide-lying", [["text"], ["find"]]),
        ("pptx-bomb-layout", [["text"], ["dump", "shapes"]])):
    f, must = built[name].path, ["part " + built[name].refused]
    for verb in verbs:
        written = out(name + "-written" + (".csv" if verb == ["convert", "csv"] else ""))
        if verb == ["convert", "csv"]:
            cases.append((["convert", f, written], written, must))
        elif verb == ["edit"]:
            cases.append((["edit", f, "-o", written], written, must))
        elif verb == ["find"]:
            cases.append((["find", f, "x"], None, must))
        else:
            cases.append((verb[:1] + [f] + verb[1:], None, must))

faults = kc.Faults()
for (args, written, must), result in zip(cases, kc.batch(kc.kelmo(), [args for args, _, _ in cases])):
    what = "%s (%s)" % (" ".join(args[:1] + args[2:]), os.path.basename(args[1]))
    err = result.stderr.decode("utf-8", "replace")
    faults.check(result.returncode == 1, "%s: status %d, not 1: %s" % (what, result.returncode, err.strip()))
    faults.check(err.count("\n") == 1, "%s: not one line on stderr: %r" % (what, err))
    for text in must:
        faults.check(text in err, "%s: stderr lacks %r: %s" % (what, text, err.strip()))
    if written is not None:
        faults.check(not os.path.exists(written), "%s: OUT was written" % what)
faults.finish(len(cases), "refused opens")
