#!/bin/sh
# A part that the ZIP limits refuse fails the open in every verb, with one
# line naming the part and why (status 1, no OUT written), rather than a
# document shown or saved without it. Built here: a workbook whose only
# sheet is a bomb declaring its true size (20 MB of spaces past the limit
# for its stored size) or a lying one, and documents whose main part or
# styles part is such a bomb.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-refused-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

"$PY" - "$tmp" <<'PYTHON'
import struct, sys, zipfile, zlib
out = sys.argv[1]
W = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
BOMB = 20 << 20

def bomb(root, inner):
    return (root[0] + " " * BOMB + inner + root[1]).encode()

def package(path, parts, lie=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            z.writestr(name, data)
    if lie is None:
        return
    # The bomb's declared size (local and central headers) is made small.
    data = bytearray(open(path, "rb").read())
    name = lie.encode()
    at = 0
    while True:
        at = data.find(name, at)
        if at < 0:
            break
        if data[at - 30:at - 26] == b"PK\x03\x04":
            struct.pack_into("<I", data, at - 30 + 22, 1000)
        elif data[at - 46:at - 42] == b"PK\x01\x02":
            struct.pack_into("<I", data, at - 46 + 24, 1000)
        at += len(name)
    open(path, "wb").write(data)

def workbook(path, lie):
    sheet = bomb(("<worksheet %s>" % W, "</worksheet>"), "<sheetData/>")
    package(path, [
        ("[Content_Types].xml",
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '</Types>'),
        ("_rels/.rels",
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % REL),
        ("xl/workbook.xml",
         '<workbook %s %s><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>' % (W, R)),
        ("xl/_rels/workbook.xml.rels",
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%sworksheet" Target="worksheets/sheet1.xml"/></Relationships>' % REL),
        ("xl/worksheets/sheet1.xml", sheet),
    ], "xl/worksheets/sheet1.xml" if lie else None)

def document(path, bombed):
    w = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
    body = '<w:document %s><w:body><w:p><w:r><w:t>text</w:t></w:r></w:p></w:body></w:document>' % w
    styles = '<w:styles %s></w:styles>' % w
    if bombed == "word/document.xml":
        body = bomb(('<w:document %s>' % w, '</w:document>'), '<w:body><w:p/></w:body>')
    else:
        styles = bomb(('<w:styles %s>' % w, '</w:styles>'), '')
    package(path, [
        ("[Content_Types].xml",
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
         '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
         '</Types>'),
        ("_rels/.rels",
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/></Relationships>' % REL),
        ("word/_rels/document.xml.rels",
         '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="%sstyles" Target="styles.xml"/></Relationships>' % REL),
        ("word/document.xml", body),
        ("word/styles.xml", styles),
    ])

workbook(out + "/true.xlsx", False)
workbook(out + "/lying.xlsx", True)
document(out + "/main.docx", "word/document.xml")
document(out + "/styles.docx", "word/styles.xml")
PYTHON

# Runs one verb; it must fail with status 1 and one line naming the part.
expect_refused() {
    file=$1 part=$2
    shift 2
    set +e
    "$KELMO" "$@" > "$tmp/out" 2> "$tmp/err"
    status=$?
    set -e
    what="$* ($(basename "$file"))"
    [ $status -eq 1 ] || bad "$what: status $status, not 1"
    [ "$(wc -l < "$tmp/err")" -eq 1 ] || bad "$what: not one line on stderr: $(cat "$tmp/err")"
    grep -q "part $part" "$tmp/err" || bad "$what: the part is not named: $(cat "$tmp/err")"
    [ ! -e "$tmp/written" ] || bad "$what: OUT was written"
    rm -f "$tmp/written"
}

for book in true lying; do
    f="$tmp/$book.xlsx"
    for verb in "text $f" "text $f --json" "dump $f cells" "convert $f $tmp/written.csv" "edit $f -o $tmp/written"; do
        # shellcheck disable=SC2086
        expect_refused "$f" xl/worksheets/sheet1.xml $verb
        [ ! -e "$tmp/written.csv" ] || bad "$verb: OUT was written"
    done
    grep -q "sheet 'Sheet1': part xl/worksheets/sheet1.xml" "$tmp/err" || bad "$book: no sheet name: $(cat "$tmp/err")"
done
"$KELMO" text "$tmp/true.xlsx" 2>&1 | grep -q "passes the size limit: declared" || bad "true size: no limit named"

for doc in main styles; do
    f="$tmp/$doc.docx"
    part=word/document.xml
    [ $doc = main ] || part=word/styles.xml
    for verb in "text $f" "dump $f tree" "edit $f -o $tmp/written"; do
        # shellcheck disable=SC2086
        expect_refused "$f" $part $verb
    done
done
exit $fail
