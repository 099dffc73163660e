# kelmo-check
"""Real files, nothing lost: faults other programs' files showed, each on a
fixture built here.

- XLSX: a "v" whose number, shared-string index or truth value has white
  space around it (indented markup) is read as the value, as openpyxl
  (data_only) reads it; a text result keeps its spaces; a "v" of 1 MB of
  spaces is no value, read in bounded time.
- ZIP64: packages Python's zipfile writes with force_zip64, and ZIP64
  archives built here (central ZIP64 fields with the local header offset,
  ZIP64 end records, a 64-bit data descriptor) read with the same text as
  their plain form; a no-op edit writes a package zipfile reads. Hostile
  ZIP64 records (sizes past the file, a field cut short, 2^32 entries
  declared, an end locator pointing anywhere) fail with one line or read,
  never hang.
- CSV: a no-op edit of every corpus CSV and of a fixture written with
  Python's csv (dates in several forms, 1e3, 007, a formula, trailing empty
  fields, ragged lines, empty lines, a lone empty field, a last record of
  empty fields without a line end) gives the same fields to Python's csv
  reader, and its dates never read the year first from a field of one or
  two digits; hostile CSV (10^6 fields in a record, an unbalanced quote, NUL
  bytes) is read and saved in bounded time."""

import kelmo_check as kc
import csv, io, json, os, struct, zipfile, zlib

K = kc.kelmo()
faults = kc.Faults()
work = kc.scratch_dir("kelmo-real-")
TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
         'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/'
         'workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
         'officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="'
         'application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
        '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
        'relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
WORKBOOK = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/'
            'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                 'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
                 'officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship '
                 'Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                 'sharedStrings" Target="sharedStrings.xml"/></Relationships>')


def xlsx_parts(rows, strings):
    sst = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
           '2006/main">' + "".join("<si><t>%s</t></si>" % s for s in strings) + "</sst>")
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><sheetData>' + rows + "</sheetData></worksheet>")
    return [("[Content_Types].xml", TYPES), ("_rels/.rels", RELS), ("xl/workbook.xml", WORKBOOK),
            ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS), ("xl/sharedStrings.xml", sst),
            ("xl/worksheets/sheet1.xml", sheet)]


def write_xlsx(path, parts, zip64=False):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            with z.open(name, "w", force_zip64=zip64) as f:
                f.write(text.encode("utf-8"))


def cells_of(result):
    sheets = json.loads(result.stdout)["sheets"]
    return {c["ref"]: (c["kind"], c["value"]) for c in sheets[0]["cells"]}


def text_json(path):
    return kc.run(K, "text", "--json", path, timeout=120)


# --- XLSX values with white space --------------------------------------------

INDENTED = '''
  <row r="1">
    <c r="A1" t="s">
      <v>
        0
      </v>
    </c>
    <c r="B1"><v> 0.7 </v></c>
    <c r="C1" t="b"><v>
1</v></c>
    <c r="D1" t="str"><f>" sp "</f><v> sp </v></c>
    <c r="E1" t="s"><v>\t1\r\n</v></c>
    <c r="F1" t="e"><v> #N/A </v></c>
  </row>'''
EXPECTED = {"A1": ("text", "東京"), "B1": ("number", 0.7), "C1": ("logical", True), "D1": ("text", " sp "),
            "E1": ("text", "x"), "F1": ("error", "#N/A")}
indented = os.path.join(work, "indented.xlsx")
write_xlsx(indented, xlsx_parts(INDENTED, ["東京", "x"]))
r = text_json(indented)
if faults.check(r.returncode == 0, "indented.xlsx: status %d %r" % (r.returncode, r.stderr[-300:])):
    ours = cells_of(r)
    for ref, want in EXPECTED.items():
        faults.check(ours.get(ref) == want, "indented.xlsx %s: %r, expected %r" % (ref, ours.get(ref), want))
    try:
        import openpyxl
        ws = openpyxl.load_workbook(indented, data_only=True).worksheets[0]
        for ref, (kind, value) in EXPECTED.items():
            # openpyxl keeps the spaces around an error code, which name no
            # error; the code is read.
            if kind == "error":
                continue
            theirs = ws[ref].value
            faults.check(theirs == value, "openpyxl reads %s as %r, the fixture expects %r" % (ref, theirs, value))
    except ImportError:
        print("note: python3-openpyxl is missing; the fixture's values are checked alone")
# A no-op edit keeps the values.
edited = os.path.join(work, "indented-edit.xlsx")
r = kc.run(K, "edit", indented, "-o", edited, timeout=120)
if faults.check(r.returncode == 0, "edit indented.xlsx: %r" % r.stderr[-300:]):
    r = text_json(edited)
    faults.check(r.returncode == 0 and cells_of(r) == cells_of(text_json(indented)),
                 "indented.xlsx edited reads otherwise")

# 1 MB of spaces as a number and as an index: no value, bounded time.
spaces = " " * (1 << 20)
huge = os.path.join(work, "spaces.xlsx")
write_xlsx(huge, xlsx_parts('<row r="1"><c r="A1"><v>%s</v></c><c r="B1" t="s"><v>%s</v></c>'
                            '<c r="C1"><v>%s7%s</v></c></row>' % (spaces, spaces, spaces, spaces), ["s"]))
r = text_json(huge)
if faults.check(r.returncode == 0, "spaces.xlsx: status %d %r" % (r.returncode, r.stderr[-300:])):
    ours = cells_of(r)
    faults.check(ours.get("C1") == ("number", 7) and "B1" not in ours,
                 "spaces.xlsx: %r" % {k: v for k, v in ours.items() if len(str(v)) < 80})

# A cell naming a shared string the table does not hold is left empty, and
# kelmo text says so in one line (it never exits 0 having dropped a value
# silently).
missing = os.path.join(work, "missing-string.xlsx")
write_xlsx(missing, xlsx_parts('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>7</v></c></row>', ["a"]))
r = text_json(missing)
said = r.stderr.decode(errors="replace").strip().splitlines()
faults.check(r.returncode == 0 and cells_of(r) == {"A1": ("text", "a")} and len(said) == 1
             and "shared string" in said[0], "missing-string.xlsx: status %d %r" % (r.returncode, said))
r = text_json(indented)
faults.check(r.returncode == 0 and not r.stderr, "indented.xlsx: stderr %r" % r.stderr[-300:])

# --- ZIP64 -------------------------------------------------------------------

PLAIN_ROWS = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row>'
PLAIN_CELLS = {"A1": ("text", "zip"), "B1": ("number", 2.5)}
z64 = os.path.join(work, "zipfile-zip64.xlsx")
write_xlsx(z64, xlsx_parts(PLAIN_ROWS, ["zip"]), zip64=True)


def u16(v):
    return struct.pack("<H", v)


def u32(v):
    return struct.pack("<I", v)


def u64(v):
    return struct.pack("<Q", v)


def zip64_archive(parts, descriptor=False, end_records=True, patch=None):
    """A ZIP64 archive: every local and central header with its sizes (and
    the central one its offset) at all ones and the values in the ZIP64
    field, ZIP64 end record and locator before the end record. With
    descriptor, the local headers leave the sizes to a 64-bit descriptor."""
    out, central = bytearray(), bytearray()
    for name, text in parts:
        data = text.encode("utf-8")
        packed = zlib.compress(data)[2:-4]
        crc = zlib.crc32(data)
        offset = len(out)
        flags = 8 if descriptor else 0
        if descriptor:
            extra = u16(1) + u16(16) + u64(0) + u64(0)
            out += (u32(0x04034B50) + u16(45) + u16(flags) + u16(8) + u16(0) + u16(0x21) + u32(0)
                    + u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + u16(len(name)) + u16(len(extra)) + name.encode() + extra)
            out += packed + u32(0x08074B50) + u32(crc) + u64(len(packed)) + u64(len(data))
        else:
            extra = u16(1) + u16(16) + u64(len(data)) + u64(len(packed))
            out += (u32(0x04034B50) + u16(45) + u16(flags) + u16(8) + u16(0) + u16(0x21) + u32(crc)
                    + u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + u16(len(name)) + u16(len(extra)) + name.encode() + extra)
            out += packed
        cextra = u16(1) + u16(24) + u64(len(data)) + u64(len(packed)) + u64(offset)
        central += (u32(0x02014B50) + u16(45) + u16(45) + u16(flags) + u16(8) + u16(0) + u16(0x21) + u32(crc)
                    + u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + u16(len(name)) + u16(len(cextra)) + u16(0) + u16(0)
                    + u16(0) + u32(0) + u32(0xFFFFFFFF) + name.encode() + cextra)
    cd_offset = len(out)
    out += central
    count = len(parts)
    if end_records:
        z64_end = len(out)
        out += (u32(0x06064B50) + u64(44) + u16(45) + u16(45) + u32(0) + u32(0) + u64(count) + u64(count)
                + u64(len(central)) + u64(cd_offset))
        out += u32(0x07064B50) + u32(0) + u64(z64_end) + u32(1)
    out += (u32(0x06054B50) + u16(0) + u16(0) + u16(0xFFFF) + u16(0xFFFF) + u32(0xFFFFFFFF) + u32(0xFFFFFFFF)
            + u16(0))
    if patch:
        patch(out)
    return bytes(out)


def write_bytes(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


parts = xlsx_parts(PLAIN_ROWS, ["zip"])
zip64_cases = [z64, write_bytes("hand-zip64.xlsx", zip64_archive(parts)),
               write_bytes("hand-zip64-descriptor.xlsx", zip64_archive(parts, descriptor=True))]
for path in zip64_cases:
    with zipfile.ZipFile(path) as z:
        faults.check(z.testzip() is None, "zipfile finds a bad entry in %s" % os.path.basename(path))
    r = text_json(path)
    if not faults.check(r.returncode == 0, "%s: status %d %r" % (os.path.basename(path), r.returncode,
                                                                 r.stderr[-300:])):
        continue
    faults.check(cells_of(r) == PLAIN_CELLS, "%s: %r" % (os.path.basename(path), cells_of(r)))
    out = os.path.join(work, "edited-" + os.path.basename(path))
    e = kc.run(K, "edit", path, "-o", out, timeout=120)
    if faults.check(e.returncode == 0, "edit %s: %r" % (os.path.basename(path), e.stderr[-300:])):
        with zipfile.ZipFile(out) as z:
            faults.check(z.testzip() is None, "zipfile finds a bad entry in the edit of %s" % path)
        again = text_json(out)
        faults.check(again.returncode == 0 and cells_of(again) == PLAIN_CELLS, "edit of %s reads otherwise" % path)


def patch_first_local(field_offset, value):
    """Sets a 64-bit value in the first local header's ZIP64 field."""
    def apply(out):
        name_length = struct.unpack_from("<H", out, 26)[0]
        out[30 + name_length + 4 + field_offset:30 + name_length + 4 + field_offset + 8] = u64(value)
    return apply


def patch_zip64_end(field_at, value):
    def apply(out):
        at = out.rfind(u32(0x06064B50))
        out[at + field_at:at + field_at + 8] = u64(value)
    return apply


def patch_locator(value):
    def apply(out):
        at = out.rfind(u32(0x07064B50))
        out[at + 8:at + 16] = u64(value)
    return apply


def cut_field(out):
    # The first local header's ZIP64 field claims 16 bytes but holds 4.
    name_length = struct.unpack_from("<H", out, 26)[0]
    struct.pack_into("<H", out, 30 + name_length + 2, 20)


hostile = [
    ("compressed size past the file", zip64_archive(parts, patch=patch_first_local(8, 1 << 40)), False),
    ("compressed size just past the file", zip64_archive(parts, patch=patch_first_local(8, 0xFFFFFFF0)), False),
    ("uncompressed size of 2^63", zip64_archive(parts, patch=patch_first_local(0, 1 << 63)), False),
    ("ZIP64 field longer than the extra field", zip64_archive(parts, patch=cut_field), False),
    ("2^32 entries declared", zip64_archive(parts, patch=patch_zip64_end(24, 1 << 32)), True),
    ("end locator pointing anywhere", zip64_archive(parts, patch=patch_locator((1 << 64) - 1)), True),
    ("end locator pointing into an entry", zip64_archive(parts, patch=patch_locator(7)), True),
]
jobs = [["text", "--json", write_bytes("hostile-%d.xlsx" % i, data)] for i, (_, data, _) in enumerate(hostile)]
for (what, _, reads), result in zip(hostile, kc.batch(K, jobs, bounds=(60, 2048))):
    lines = result.stderr.decode(errors="replace").strip().splitlines()
    if reads:
        # The records past the central directory are not followed.
        faults.check(result.returncode == 0 and cells_of(result) == PLAIN_CELLS,
                     "%s: status %d %r" % (what, result.returncode, lines))
    else:
        faults.check(result.returncode == 1 and len(lines) == 1, "%s: status %d %r" % (what, result.returncode,
                                                                                       lines))

# --- CSV no-op saves ---------------------------------------------------------


def csv_rows(path):
    data = open(path, "rb").read()
    for encoding in ("utf-8-sig", "utf-16", "cp1252"):
        try:
            return list(csv.reader(io.StringIO(data.decode(encoding), newline="")))
        except UnicodeError:
            continue
    return None


def fixture_csv():
    rows = [["id", "when", "other", "amount", "note", ""],
            ["1", "3/15/80", "12/8/01", "1e3", "007", ""],
            ["2", "8/1/2012", "2024-03-15", "=1+1", "1,234.5", ""],
            [],
            ["3", "15/03/2024", "  spaced  ", "-0", "TRUE", "#N/A"],
            [""],
            ["", "", ""],
            ["ragged"],
            ["4", "3.14159265358979", "1E+300", "50%", "$5", "1/2"]]
    buffer = io.StringIO(newline="")
    csv.writer(buffer, lineterminator="\n").writerows(rows)
    # A last record of two empty fields, without a line end.
    return write_bytes("fixture.csv", (buffer.getvalue() + ",").encode("utf-8"))


sources = [fixture_csv()]
sources += [kc.file_path(kc.corpus_dir(), r) for r in kc.rows(kc.corpus_dir()) if r["format"] == "csv"] \
    if kc.available(kc.corpus_dir()) else []
jobs = [["edit", path, "-o", os.path.join(work, "noop-%d.csv" % i)] for i, path in enumerate(sources)]
for (path, job), result in zip(zip(sources, jobs), kc.batch(K, jobs)):
    name = os.path.basename(path)
    if not faults.check(result.returncode == 0, "edit %s: %r" % (name, result.stderr[-300:])):
        continue
    before, after = csv_rows(path), csv_rows(job[3])
    if before != after:
        first = next((i for i, (a, b) in enumerate(zip(before, after)) if a != b), min(len(before), len(after)))
        faults.bad("%s: a no-op edit changes record %d: %r became %r" % (
            name, first, before[first] if first < len(before) else None, after[first] if first < len(after) else None))
    else:
        faults.check(True, "")

# Dates whose first field has one or two digits read day and month in the
# locale's order (month first under C), never the year first: "12/8/01" is
# 8 December 2001 (serial 37233), not 1 August 2012 (41122).
r = kc.run(K, "text", "--json", sources[0], env={"LC_ALL": "C.UTF-8"}, timeout=120)
if faults.check(r.returncode == 0, "text --json fixture.csv: %r" % r.stderr[-300:]):
    cells = {c["ref"]: c for s in json.loads(r.stdout)["sheets"] for c in s["cells"]}
    for ref, serial in (("B2", 29295), ("C2", 37233), ("B3", 41122)):
        got = cells.get(ref, {})
        faults.check(got.get("kind") == "number" and got.get("value") == serial,
                     "text fixture.csv %s: %r, want the date %d" % (ref, got, serial))

# An edit of one cell: the others keep their fields as read (the dates, 1e3,
# 007, the formula), and every line is as wide as the widest read, the
# rectangle other programs write.
edited = os.path.join(work, "one-edit.csv")
r = kc.run(K, "edit", sources[0], "-o", edited, "-e", "set B2 2/3/04", timeout=120)
if faults.check(r.returncode == 0, "edit fixture.csv -e set: %r" % r.stderr[-300:]):
    before, after = csv_rows(sources[0]), csv_rows(edited)
    widest = max(len(row) for row in before)
    faults.check(after[1][1] != "3/15/80" and after[1][2:] == before[1][2:] and after[2] == before[2],
                 "one edit: %r, %r" % (after[1], after[2]))
    faults.check(all(len(row) == widest for row in after), "one edit: widths %r" % [len(row) for row in after])

# Hostile CSV: bounded, and saved with what was read (an unclosed quote
# runs to the end, as kelmo reads it; Python's csv reads such a field
# otherwise, so the save is compared in kelmo's own reading). A text with
# NUL bytes is binary to the identifier: refused with one line.
wide = write_bytes("wide.csv", ("," * 1000000 + "\n1,2\n").encode())
unbalanced = write_bytes("unbalanced.csv", b'a,"b\n1,2\n3,"4\n')
nul = write_bytes("nul.csv", b"a\x00b,c\n\x00,\x00\x00\n")
jobs = [["edit", p, "-o", p + ".out.csv"] for p in (wide, unbalanced, nul)]
wide_r, unbalanced_r, nul_r = kc.batch(K, jobs, bounds=(120, 4096))
if faults.check(wide_r.returncode == 0, "edit wide.csv: %r" % wide_r.stderr[-300:]):
    # The fields past the sheet's last column are dropped.
    after = csv_rows(wide + ".out.csv")
    faults.check(len(after) == 2 and after[1] == ["1", "2"] and 2 < len(after[0]) <= 1 << 20
                 and not any(after[0]), "wide.csv: %d records, the second %r" % (len(after), after[1][:4]))
if faults.check(unbalanced_r.returncode == 0, "edit unbalanced.csv: %r" % unbalanced_r.stderr[-300:]):
    a, b = text_json(unbalanced), text_json(unbalanced + ".out.csv")
    faults.check(a.returncode == 0 and json.loads(a.stdout) == json.loads(b.stdout),
                 "unbalanced.csv: its save reads otherwise")
faults.check(nul_r.returncode == 1 and len(nul_r.stderr.splitlines()) == 1,
             "nul.csv: status %d %r" % (nul_r.returncode, nul_r.stderr[-300:]))

# --- DOCX bodies of alternative-format chunks --------------------------------
# A body made of "w:altChunk" elements: the HTML, web archive and plain-text
# chunks' texts are read (and a no-op edit keeps them); an RTF chunk is
# said on stderr to be left out, in one line.
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
AF = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk"
HTML = ('<html><head><title>not shown</title><style>p {color: red}</style></head><body>'
        '<h1>T&iacute;tulo &amp; more</h1><p>first <b>bold</b>\n  paragraph</p><!-- a comment -->'
        '<table><tr><td>a</td><td>b</td></tr></table><p>caf\u00e9 &#x4E1C;&#20140;<br>next line</p>'
        '<script>var x = "<p>no</p>";</script></body></html>')
MHT = ("MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"----=_B\"\r\n\r\n"
       "------=_B\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
       "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
       "<html><body><p>from the archive =E2=80=93 a long line that is cut=\r\n here</p></body></html>\r\n"
       "------=_B--\r\n")
chunks = [("chunk1.htm", "text/html", HTML.encode("utf-8")), ("chunk2.mht", "message/rfc822", MHT.encode()),
          ("chunk3.txt", "text/plain", "plain one\r\nplain two\r\n".encode()),
          ("chunk4.rtf", "application/rtf", b"{\\rtf1 rich}")]
WANT = ["T\u00edtulo & more", "first bold paragraph", "a\tb", "caf\u00e9 \u4e1c\u4eac", "next line",
        "from the archive \u2013 a long line that is cut here", "plain one", "plain two"]
body = "".join('<w:altChunk r:id="rId%d"/>' % (i + 10) for i in range(len(chunks)))
document = ('<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="%s" xmlns:r="%s"><w:body>'
            '<w:p><w:r><w:t>before</w:t></w:r></w:p>%s<w:sectPr/></w:body></w:document>' % (W, R, body))
rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
        '2006/relationships">' + "".join('<Relationship Id="rId%d" Type="%s" Target="%s"/>' % (i + 10, AF, name)
                                         for i, (name, _, _) in enumerate(chunks)) + "</Relationships>")
types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
         'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/'
         'document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+'
         'xml"/>' + "".join('<Override PartName="/word/%s" ContentType="%s"/>' % (name, kind)
                            for name, kind, _ in chunks) + "</Types>")
package_rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
                'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
chunked = os.path.join(work, "altchunks.docx")
with zipfile.ZipFile(chunked, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", types)
    z.writestr("_rels/.rels", package_rels)
    z.writestr("word/document.xml", document)
    z.writestr("word/_rels/document.xml.rels", rels)
    for name, _, data in chunks:
        z.writestr("word/" + name, data)


def paragraphs_of(result):
    return [p["text"] if isinstance(p, dict) else p for p in json.loads(result.stdout)["paragraphs"]]


r = text_json(chunked)
if faults.check(r.returncode == 0, "altchunks.docx: status %d %r" % (r.returncode, r.stderr[-300:])):
    got = [p for p in paragraphs_of(r) if p]
    faults.check(got == ["before"] + WANT, "altchunks.docx reads %r" % got)
    said = r.stderr.decode(errors="replace").strip().splitlines()
    faults.check(len(said) == 1 and "application/rtf" in said[0] and "not imported" in said[0],
                 "altchunks.docx: stderr %r, expected one line naming the RTF chunk" % said)
    saved = os.path.join(work, "altchunks-edit.docx")
    e = kc.run(K, "edit", chunked, "-o", saved, timeout=120)
    if faults.check(e.returncode == 0, "edit altchunks.docx: %r" % e.stderr[-300:]):
        again = text_json(saved)
        faults.check(again.returncode == 0 and [p for p in paragraphs_of(again) if p] == got,
                     "altchunks.docx edited reads %r" % (paragraphs_of(again) if again.returncode == 0 else again.stderr))

# --- PPT fields ---------------------------------------------------------------
# A slide-number field (a meta-character atom at the placeholder character
# "*") shows the slide's number; the corpus decks carry them on every slide.
if kc.available(kc.corpus_dir()):
    decks = ["poi/slideshow/headers_footers_2007.ppt", "poi/slideshow/bug52297.ppt"]
    results = kc.batch(K, [["text", "--json", os.path.join(kc.corpus_dir(), d)] for d in decks])
    for deck, result in zip(decks, results):
        if not faults.check(result.returncode == 0, "%s: %r" % (deck, result.stderr[-300:])):
            continue
        slides = json.loads(result.stdout)["slides"]
        for number, slide in enumerate(slides, 1):
            texts = [p.strip() for shape in slide["shapes"] for p in shape.get("paragraphs", [])]
            faults.check(str(number) in texts and "*" not in texts,
                         "%s slide %d: %r, expected its number and no field character" % (deck, number, texts))

# --- Older formats, named ----------------------------------------------------
# Word 1.x and 2.0 files are no compound files: their file information block
# starts the file (identifier word, then the version); Word 6.0/95 files are
# compound files (the corpus has them). PowerPoint 95 keeps the user's name
# in "Current User" after its length, with no atom; PowerPoint 4.0 its
# presentation in a "PP40" stream.
import cfb_build
older = [("word1.doc", b"\x9b\xa5\x21\x00" + bytes(300), "Word for Windows 1.x"),
         ("word2.doc", b"\xdb\xa5\x2d\x00" + bytes(300), "Word 2.0"),
         ("pp95.ppt", cfb_build.build_cfb([("Current User", struct.pack("<I", 6) + b"Author"),
                                           ("PowerPoint Document", bytes(600))]), "PowerPoint 95"),
         ("pp40.ppt", cfb_build.build_cfb([("PP40", bytes(600))]), "PowerPoint 4.0")]
cases = [(name, write_bytes(name, data), named) for name, data, named in older]
if kc.available(kc.corpus_dir()):
    for relative in ("poi/document/Word6_sections.doc", "poi/document/word95err.doc"):
        cases.append((relative, os.path.join(kc.corpus_dir(), relative), "Word 6.0/95"))
for (name, path, named), result in zip(cases, kc.batch(K, [["text", path] for _, path, _ in cases])):
    said = result.stderr.decode(errors="replace").strip()
    faults.check(result.returncode == 1 and len(said.splitlines()) == 1 and named in said
                 and "does not read" in said, "%s: status %d %r, expected the name %r" % (name, result.returncode,
                                                                                         said, named))

faults.finish(faults.checked, "checks")
