"""The space between two paragraphs, against LibreOffice: when the first's
space after and the second's space before merge (the larger stands for
both) and when they add up.

Each case is a small DOCX made here, varying one thing: the two values, the
settings' compatibility options (a compatibility mode, the web-page auto
spacing turned off or explicitly left on), the style of the second
paragraph, contextual spacing. LibreOffice converts each to PDF and to DOC
(its DOP carries the auto spacing option as fDontUseHTMLParagraphAutoSpacing);
each DOC is converted to PDF too, and one DOC is also given with its FIB
naming a Dop97-long DOP (older than the options). kelmo converts every DOCX
and DOC to PDF; two cases kelmo also converts to DOC (from the DOCX) and to
DOCX (from LibreOffice's DOC), for LibreOffice to read.

In every PDF (pdftotext -bbox) the gap is the distance from the top of the
word "Alpha" to that of the next paragraph's first word, less the same
distance in the case without spacing. The case's expected gap must be
LibreOffice's and ours, within 0.5 pt.

Usage: pages_spacing_libreoffice.py KELMO WORKDIR
"""

import os
import re
import struct
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '<Override PartName="/word/settings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>')
DOCUMENT_RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                 '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/styles" Target="styles.xml"/>'
                 '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                 'relationships/settings" Target="settings.xml"/></Relationships>')
STYLES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles %s><w:docDefaults><w:rPrDefault>'
          '<w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/><w:sz w:val="24"/></w:rPr>'
          '</w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>'
          '<w:style w:type="paragraph" w:styleId="B"><w:name w:val="Other"/><w:basedOn w:val="Normal"/></w:style>'
          '<w:style w:type="paragraph" w:styleId="W"><w:name w:val="Web"/><w:basedOn w:val="Normal"/><w:pPr>'
          '<w:spacing w:before="100" w:beforeAutospacing="1" w:after="100" w:afterAutospacing="1"/></w:pPr></w:style>'
          '</w:styles>' % W)
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
           'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>')

NO_HTML = "<w:compat><w:doNotUseHTMLParagraphAutoSpacing/></w:compat>"


def mode(n):
    return ('<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" '
            'w:val="%d"/></w:compat>' % n)


def para(text, after=None, before=None, extra=""):
    spacing = "".join(' w:%s="%d"' % (k, v * 20) for k, v in (("before", before), ("after", after)) if v is not None)
    return ('<w:p><w:pPr>%s%s</w:pPr><w:r><w:t>%s</w:t></w:r></w:p>'
            % (extra, "<w:spacing%s/>" % spacing if spacing else "", text))


SAME = "<w:contextualSpacing/>"
AUTO = ' w:beforeAutospacing="1" w:afterAutospacing="1"'


def auto(text, after=None, before=None):
    """A paragraph whose spacing on both sides is left to the program."""
    spacing = "".join(' w:%s="%d"' % (k, v * 20) for k, v in (("before", before), ("after", after)) if v is not None)
    return '<w:p><w:pPr><w:spacing%s%s/></w:pPr><w:r><w:t>%s</w:t></w:r></w:p>' % (AUTO, spacing, text)


def cell(body):
    """A one-cell table holding body."""
    return ('<w:tbl><w:tblPr><w:tblW w:w="5000" w:type="dxa"/></w:tblPr><w:tblGrid><w:gridCol w:w="5000"/>'
            '</w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="5000" w:type="dxa"/></w:tcPr>%s</w:tc></w:tr></w:tbl>' % body)



OTHER = '<w:pStyle w:val="B"/>'
WEB = '<w:pStyle w:val="W"/>'
# name, body, settings' inner XML, the gap (points) from Alpha's paragraph
# to the next one's.
CASES = [
    ("none", para("Alpha") + para("Bravo"), "", 0),
    ("after 12, before 6: the larger", para("Alpha", after=12) + para("Bravo", before=6), "", 12),
    ("after 6, before 12: the larger", para("Alpha", after=6) + para("Bravo", before=12), "", 12),
    ("compatibility mode 11 merges", para("Alpha", after=12) + para("Bravo", before=6), mode(11), 12),
    ("compatibility mode 15 merges", para("Alpha", after=12) + para("Bravo", before=6), mode(15), 12),
    ("auto spacing off: they add up", para("Alpha", after=12) + para("Bravo", before=6), NO_HTML, 18),
    ("auto spacing off, the other way round", para("Alpha", after=6) + para("Bravo", before=12), NO_HTML, 18),
    ("auto spacing explicitly on merges", para("Alpha", after=12) + para("Bravo", before=6),
     '<w:compat><w:doNotUseHTMLParagraphAutoSpacing w:val="0"/></w:compat>', 12),
    ("auto spacing off, another style", para("Alpha", after=12) + para("Bravo", before=6, extra=OTHER), NO_HTML, 18),
    ("auto spacing off, contextual spacing of one style",
     para("Alpha", after=12, extra=SAME) + para("Bravo", before=6, extra=SAME), NO_HTML, 0),
    ("auto spacing: 14 pt, merged", auto("Alpha") + auto("Bravo"), "", 14),
    ("auto spacing before, after an ordinary paragraph", para("Alpha") + auto("Bravo"), "", 14),
    ("auto spacing wins over the paragraph's own", auto("Alpha", after=2) + auto("Bravo", before=0), "", 14),
    ("auto spacing with spaces added: 5 + 5", auto("Alpha") + auto("Bravo"), NO_HTML, 10),
    ("auto spacing: none before a cell's first paragraph", para("Alpha") + cell(auto("Bravo")), "", 0),
    ("auto spacing: none after a cell's last paragraph", cell(auto("Alpha")) + para("Bravo"), "", 0),
    ("auto spacing: 14 pt inside a cell", cell(auto("Alpha") + auto("Bravo")), "", 14),
    ("auto spacing of the style", para("Alpha", extra=WEB) + para("Bravo", extra=WEB), "", 14),
]
# The cases kelmo converts to DOC (from the DOCX) and to DOCX (from
# LibreOffice's DOC), each converted again by LibreOffice.
SAVED = ["after 12, before 6: the larger", "auto spacing off: they add up"]
# The case whose DOC is given again with a Dop97-long DOP, and its gap then.
DOP97_CASE, DOP97_GAP = "after 12, before 6: the larger", 18


def write_docx(path, body, settings):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELS)
        z.writestr("word/_rels/document.xml.rels", DOCUMENT_RELS)
        z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<w:document %s><w:body>%s%s</w:body></w:document>' % (W, body, SECTION))
        z.writestr("word/styles.xml", STYLES)
        z.writestr("word/settings.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<w:settings %s>%s</w:settings>' % (W, settings))


def word_document_stream(data):
    """The WordDocument stream of a compound file's bytes, or None."""
    if data[:8] != bytes.fromhex("D0CF11E0A1B11AE1") or len(data) < 512:
        return None
    size = 1 << struct.unpack_from("<H", data, 30)[0]
    mini = 1 << struct.unpack_from("<H", data, 32)[0]
    fats, directory, cutoff, minifat = (struct.unpack_from("<I", data, o)[0] for o in (44, 48, 56, 60))

    def sector(i):
        return data[(i + 1) * size:(i + 2) * size]

    fat = []
    for f in struct.unpack_from("<109I", data, 76)[:fats]:
        fat += struct.unpack_from("<%dI" % (size // 4), sector(f))

    def chain(start, table):
        seen = []
        while start < len(table) and start not in seen and len(seen) < len(table):
            seen.append(start)
            start = table[start]
        return seen

    entries = b"".join(sector(s) for s in chain(directory, fat))
    root_start = struct.unpack_from("<I", entries, 116)[0]
    mini_stream = b"".join(sector(s) for s in chain(root_start, fat))
    mini_fat = []
    for s in chain(minifat, fat):
        mini_fat += struct.unpack_from("<%dI" % (size // 4), sector(s))
    for at in range(0, len(entries) - 127, 128):
        name_length = struct.unpack_from("<H", entries, at + 64)[0]
        if entries[at:at + max(0, name_length - 2)].decode("utf-16-le", "replace") != "WordDocument":
            continue
        start, length = struct.unpack_from("<IQ", entries, at + 116)
        if length < cutoff:
            stream = b"".join(mini_stream[s * mini:(s + 1) * mini] for s in chain(start, mini_fat))
        else:
            stream = b"".join(sector(s) for s in chain(start, fat))
        return stream[:length]
    return None


def with_dop97(src, dst):
    """A copy of SRC whose FIB gives its DOP Dop97's 500 bytes (lcbDop at 406)."""
    data = bytearray(open(src, "rb").read())
    stream = word_document_stream(bytes(data))
    if stream is None or len(stream) < 448:
        return False
    # A 64-byte block of a stream lies whole in one sector of the file.
    block = stream[384:448]
    at = data.find(block)
    if at < 0 or data.find(block, at + 1) >= 0:
        return False
    struct.pack_into("<I", data, at + 406 - 384, 500)
    open(dst, "wb").write(data)
    return True


def tops(pdf):
    """The words' (page, top, text) in pdftotext -bbox order."""
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
    words, page = [], 0
    for line in out.splitlines():
        if "<page" in line:
            page += 1
        m = re.search(r'yMin="([\d.]+)".*>([^<]*)</word>', line)
        if m:
            words.append((page, float(m.group(1)), m.group(2)))
    return words


def distance(pdf):
    """From Alpha's top to the next word's on its page, or None."""
    if not pdf or not os.path.exists(pdf):
        return None
    words = tops(pdf)
    for i, (page, top, text) in enumerate(words[:-1]):
        if text == "Alpha" and words[i + 1][0] == page:
            return words[i + 1][1] - top
    return None


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    libreoffice.skip_unless_available(uno=False)
    kc.need_programs("pdftotext", package="poppler-utils")
    docx = {}
    for k, (name, body, settings, _) in enumerate(CASES):
        docx[name] = os.path.join(work, "case%02d.docx" % k)
        write_docx(docx[name], body, settings)
    docs = libreoffice.convert(list(docx.values()), "doc", os.path.join(work, "doc"))
    doc = {name: docs.get(os.path.abspath(path)) for name, path in docx.items()}
    old = os.path.join(work, "dop97.doc")
    if not doc.get(DOP97_CASE) or not with_dop97(doc[DOP97_CASE], old):
        kc.fail("LibreOffice's DOC of %r gave no WordDocument stream to change" % DOP97_CASE)
    # Our conversions of the cases that add up keep them added up.
    made = {}
    for name in SAVED:
        made[name, "DOC"] = os.path.join(work, "saved%02d.doc" % len(made))
        made[name, "DOCX"] = os.path.join(work, "saved%02d.docx" % len(made))
    saves = [["convert", docx[name], made[name, "DOC"]] for name in SAVED]
    saves += [["convert", doc[name], made[name, "DOCX"]] for name in SAVED]
    for job, result in zip(saves, kc.batch(kelmo, saves)):
        if result.returncode != 0:
            kc.fail("kelmo %s: %s" % (" ".join(job), result.stderr.decode(errors="replace")[-200:]))
    docs = [d for d in doc.values() if d] + [old] + [made[name, "DOC"] for name in SAVED]
    inputs = list(docx.values()) + docs + [made[name, "DOCX"] for name in SAVED]
    theirs = libreoffice.convert(list(docx.values()), "pdf", os.path.join(work, "lo-docx"))
    theirs.update(libreoffice.convert(docs, "pdf", os.path.join(work, "lo-doc")))
    theirs.update(libreoffice.convert([made[name, "DOCX"] for name in SAVED], "pdf", os.path.join(work, "lo-saved")))
    ours = {}
    jobs = []
    for k, path in enumerate(inputs):
        ours[os.path.abspath(path)] = os.path.join(work, "ours%02d.pdf" % k)
        jobs.append(["convert", path, ours[os.path.abspath(path)]])
    for path, result in zip(inputs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo convert %s: %s" % (path, result.stderr.decode(errors="replace")[-200:]))
    rows = [(name + " (DOCX)", docx[name], gap) for name, _, _, gap in CASES]
    rows += [(name + " (DOC)", doc[name], gap) for name, _, _, gap in CASES]
    rows.append(("Dop97: " + DOP97_CASE + " (DOC)", old, DOP97_GAP))
    gaps = {name: gap for name, _, _, gap in CASES}
    rows += [("kelmo's DOC of the DOCX: " + name + " (DOC)", made[name, "DOC"], gaps[name]) for name in SAVED]
    rows += [("kelmo's DOCX of the DOC: " + name + " (DOCX)", made[name, "DOCX"], gaps[name]) for name in SAVED]
    base = {}
    for side, pdfs in (("LibreOffice", theirs), ("kelmo", ours)):
        for kind, path in (("DOCX", docx["none"]), ("DOC", doc["none"])):
            base[side, kind] = distance(pdfs.get(os.path.abspath(path)) if path else None)
    faults = 0
    print("%-70s %9s %9s %9s" % ("case", "expected", "LO", "kelmo"))
    for label, path, gap in rows:
        kind = "DOC" if label.endswith("(DOC)") else "DOCX"
        got = []
        for side, pdfs in (("LibreOffice", theirs), ("kelmo", ours)):
            d = distance(pdfs.get(os.path.abspath(path)) if path else None)
            got.append(None if d is None or base[side, kind] is None else d - base[side, kind])
        print("%-70s %9.1f %9s %9s" % (label, gap, *("-" if g is None else "%.1f" % g for g in got)))
        for side, g in zip(("LibreOffice", "kelmo"), got):
            if g is None or abs(g - gap) > 0.5:
                faults += 1
                print("  FAIL %s: %s gives %s, not %.1f" % (label, side, "no gap" if g is None else "%.1f" % g, gap))
    kc.compared(len(rows), "spacing cases", faults)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
