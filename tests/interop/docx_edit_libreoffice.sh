#!/bin/sh
# LibreOffice opens DOCX files that kelmo edit saved: a one-word replace of
# corpus documents converts to text holding the new word and not the old
# one, plain and with tracking on (the accepted view LibreOffice prints
# holds the new word too).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
SOFFICE=$(command -v soffice || command -v libreoffice || true)
[ -n "$SOFFICE" ] || { echo "skipped: LibreOffice (soffice) is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
C="$KELMO_SHARED_DIR/corpus"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-lo-edit-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
passed=0
check() {
    file=$1 old=$2 new=$3 name=$4
    shift 4
    "$KELMO" edit "$C/$file" -o "$tmp/$name.docx" "$@" -e "replace \"$old\" \"$new\"" || { echo "FAIL: $name: edit"; fail=$((fail + 1)); return; }
    (cd "$tmp" && "$SOFFICE" -env:UserInstallation=file://"$tmp"/profile --headless \
        --convert-to 'txt:Text (encoded):UTF8' "$name.docx" >/dev/null 2>&1) || true
    if [ ! -s "$tmp/$name.txt" ]; then
        echo "FAIL: $name: LibreOffice wrote no text"
        fail=$((fail + 1))
    elif ! grep -q "$new" "$tmp/$name.txt"; then
        echo "FAIL: $name: the text lacks $new"
        fail=$((fail + 1))
    elif [ "$#" = 0 ] && grep -qw "$old" "$tmp/$name.txt"; then
        echo "FAIL: $name: the text still holds $old"
        fail=$((fail + 1))
    else
        passed=$((passed + 1))
    fi
}
check poi/document/SampleDoc.docx test Qxzedit sample
check poi/document/footnotes.docx prostoy Qxzedit footnotes
check generated/gen-docx-pydocx-sections.docx aligned Qxzedit sections
check poi/document/SampleDoc.docx test Qxzedit sample-tracked -e 'track on'
echo "$passed passed, $fail failed"
[ "$fail" = 0 ]
