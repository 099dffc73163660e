#!/bin/sh
# A scripted kelmo edit session on real DOCX files: the edited document's
# tree and lists (printed before the save) equal those of the saved file
# read back, and python-docx opens the saved package. The sessions type
# and delete (across paragraphs, a whole table), format characters and
# paragraphs, set tab stops, columns and lists, track changes by two
# authors with accept and reject, and add and delete comments, notes and
# bookmarks; edit table rows, columns and cells, delete a whole table, and
# type, delete, overwrite and format in headers.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
PY=/usr/bin/python3
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
C="$KELMO_SHARED_DIR/corpus"
# Revision and comment times are this fixed moment.
SOURCE_DATE_EPOCH=1700000000
export SOURCE_DATE_EPOCH
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-session-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
passed=0
session() {
    file=$1
    shift
    for view in tree lists; do
        if ! "$KELMO" edit "$C/$file" -o "$tmp/out.docx" --dump "$view" "$@" >"$tmp/before" 2>"$tmp/err"; then
            echo "FAIL: $file: $(cat "$tmp/err")"
            fail=$((fail + 1))
            return
        fi
        "$KELMO" dump "$tmp/out.docx" "$view" >"$tmp/after"
        if ! cmp -s "$tmp/before" "$tmp/after"; then
            echo "FAIL: $file: the $view read back differs"
            diff "$tmp/before" "$tmp/after" | head -20
            fail=$((fail + 1))
            return
        fi
    done
    if ! "$PY" -c "import docx, sys; docx.Document(sys.argv[1])" "$tmp/out.docx"; then
        echo "FAIL: $file: python-docx does not open the saved package"
        fail=$((fail + 1))
        return
    fi
    passed=$((passed + 1))
}

session poi/document/SampleDoc.docx -e 'insert 0:0 "Hello & <you> "' -e 'delete 0:10 30' \
    -e 'format 0:0 4 bold=1 italic=1 size=14 color=FF0000' -e 'paragraph 1:0 1 align=center left=0.5 line=1.5' \
    -e 'paragraph 2:0 1 right=0.25 before=12pt after=6pt line=12pt' -e 'tab-add 1:0 1.5 center dot' \
    -e 'list 3:0 2 bullet' -e 'list 5:0 1 number' -e 'indent 5:0 1' -e 'columns 0:0 3 2' \
    -e 'bookmark 1:0 35 "Mark \"one\" & <two>"' -e 'footnote 1:3 "Foot & <note>"' \
    -e 'format 0:5 3 strike=1 caps=1' -e 'format 1:0 4 smallcaps=1 dstrike=1 vertical=sub' \
    -e 'format 2:0 3 hidden=1 vertical=super' -e 'style 3:0 1 "Heading 1"' -e 'style 4:0 1 "My & <Style>"'
session poi/document/TestTableColumns.docx -e 'insert 0:0 "Typed"' -e 'insert 5:0 "More"' \
    -e 'format 0:0 5 underline=1' -e 'delete 0:1 3'
session poi/document/footnotes.docx -e 'footnote 0:4 "Second & note"' -e 'insert 0:0 "New "' \
    -e 'paragraph 0:0 1 align=right before=12pt after=6pt' -e 'endnote 0:2 "End"'
session poi/document/testComment.docx -e 'author "A & B <c>"' -e 'comment 0:0 4 "By <me> & \"you\""' \
    -e 'comment-text 1 "Changed & again"' -e 'insert 0:8 "x"' -e 'tab-add 0:0 2 right hyphen'
session poi/document/testComment.docx -e 'comment 0:0 4 "Kept"' -e 'comment-delete 2' -e 'insert 0:2 "y"'
session poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' \
    -e 'author Bob' -e 'delete 0:13 7' -e 'insert 0:4 "and Bob "' -e 'accept 1' -e 'reject 2'
session poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' \
    -e 'author Bob' -e 'delete 0:13 7' -e 'accept-all'
session poi/document/bug56075-changeTracking_on.docx -e 'author Ann' -e 'insert 0:0 "Ann was here "' \
    -e 'author Bob' -e 'delete 0:0 13' -e 'reject-all'
session poi/document/Numbering.docx -e 'indent 1:0 1' -e 'list 18:0 2 number' -e 'delete 17:0 3' -e 'outdent 2:0 1'
session generated/gen-docx-pydocx-sections.docx -e 'columns 0:0 3 2' -e 'paragraph 1:0 1 line=12pt' \
    -e 'delete 0:5 30' -e 'format 0:0 4 bold=1 font=Arial highlight=FFFF00' -e 'track on' -e 'author Cy' \
    -e 'insert 2:0 "tracked "' -e 'delete 2:8 5' -e 'track off'
session poi/document/TestTableColumns.docx -e 'row-insert 0 0 below' -e 'column-insert 0 1 right' \
    -e 'row-height 0 0 0.5 exact' -e 'cell-width 0 0 0 50%' -e 'shade 0 1 1 FFFF00' -e 'insert 1:0 "cell"' \
    -e 'row-delete 0 2'
session poi/document/TestTableColumns.docx -e 'delete 0:0 10'
session poi/document/Headers.docx -e 'insert default-header@1:0:0 "X & <y> "' -e 'insert 0:0 "Body "' \
    -e 'track on' -e 'author Ann' -e 'insert default-header@2:0:9 "\r2nd"' -e 'undo' \
    -e 'insert default-header:0:0 "tracked "'
session poi/document/Headers.docx -e 'delete default-header:0:0 4' -e 'delete default-header@1:0:9 1' \
    -e 'overwrite default-header@2:0:8 1 "Three & <3>"' -e 'format default-header:0:0 3 bold=1 italic=1' \
    -e 'track on' -e 'author Ann' -e 'delete default-header@2:0:0 7' -e 'format default-header@1:0:2 3 underline=1'
echo "$passed passed, $fail failed"
[ "$fail" = 0 ]
