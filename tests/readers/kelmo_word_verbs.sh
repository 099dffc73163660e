#!/bin/sh
# kelmo dump and kelmo text: --help answers 0, bad usage 2, and a file that
# cannot be shown 1 with one line on stderr (a DOCX whose main part has no body,
# a workbook, a missing file). What they print for a document is checked on
# hand-built trees by the Document tests' golden files.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-word-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }
status() { set +e; "$KELMO" "$@" >"$tmp/out" 2>"$tmp/err"; echo $?; set -e; }
expect() {
    want=$1
    shift
    got=$(status "$@")
    [ "$got" = "$want" ] || bad "kelmo $*: status $got, expected $want"
    if [ "$want" = 1 ] && [ "$(wc -l <"$tmp/err")" != 1 ]; then
        bad "kelmo $*: expected one line on stderr, got: $(cat "$tmp/err")"
    fi
}

expect 0 dump --help
expect 0 text --help
expect 2 dump
expect 2 dump only-a-file
expect 2 dump a b c
expect 2 dump file.docx nosuchview
expect 2 text
expect 2 text --bogus file.docx
expect 2 text a.docx b.docx
expect 1 text "$tmp/missing.docx"
expect 1 dump "$tmp/missing.docx" tree

# A minimal package of each kind.
/usr/bin/python3 - "$tmp" <<'PYTHON'
import sys, zipfile
root = sys.argv[1]
kinds = {
    "doc.docx": "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "book.xlsx": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
}
for name, main in kinds.items():
    part = "word/document.xml" if name.endswith("docx") else "xl/workbook.xml"
    with zipfile.ZipFile(f"{root}/{name}", "w") as z:
        z.writestr("[Content_Types].xml",
            '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            f'<Override PartName="/{part}" ContentType="{main}"/></Types>')
        z.writestr("_rels/.rels",
            '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
            f' Target="{part}"/></Relationships>')
        z.writestr(part, '<?xml version="1.0"?><root/>')
PYTHON
expect 1 text "$tmp/doc.docx"
grep -q "not a document with a body" "$tmp/err" || bad "text on a DOCX: $(cat "$tmp/err")"
expect 1 dump "$tmp/doc.docx" tree
expect 1 dump "$tmp/doc.docx" lists
grep -q "not a document with a body" "$tmp/err" || bad "lists on a DOCX: $(cat "$tmp/err")"
# A workbook package whose workbook part is no workbook.
expect 1 text --json "$tmp/book.xlsx"
grep -q "not a readable workbook" "$tmp/err" || bad "text on a workbook without one: $(cat "$tmp/err")"
exit $fail
