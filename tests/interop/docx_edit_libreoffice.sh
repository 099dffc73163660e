#!/bin/sh
# LibreOffice opens DOCX files that kelmo edit saved: a one-word replace of
# corpus documents converts to text holding the new word and not the old
# one, plain and with tracking on (the accepted view LibreOffice prints
# holds the new word too). One soffice converts all of them.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
C="$KELMO_SHARED_DIR/corpus"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-lo-edit-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/in"
fail=0
passed=0
# Cases: file, old word, new word, name, and "on" to edit with tracking on.
cases='poi/document/SampleDoc.docx test Qxzedit sample
poi/document/footnotes.docx prostoy Qxzedit footnotes
generated/gen-docx-pydocx-sections.docx aligned Qxzedit sections
poi/document/SampleDoc.docx test Qxzedit sample-tracked on'
echo "$cases" | while read -r file old new name track; do
    set -- ${track:+-e "track $track"}
    "$KELMO" edit "$C/$file" -o "$tmp/in/$name.docx" "$@" -e "replace \"$old\" \"$new\"" || { echo "FAIL: $name: edit"; exit 1; }
done
"$PY" "$HERE/libreoffice.py" convert --to 'txt:Text (encoded):UTF8' --outdir "$tmp/txt" "$tmp"/in/*.docx
echo "$cases" | {
    while read -r file old new name track; do
        if ! grep -q "$new" "$tmp/txt/$name.txt"; then
            echo "FAIL: $name: the text lacks $new"
            fail=$((fail + 1))
        elif [ -z "$track" ] && grep -qw "$old" "$tmp/txt/$name.txt"; then
            echo "FAIL: $name: the text still holds $old"
            fail=$((fail + 1))
        else
            passed=$((passed + 1))
        fi
    done
    echo "compared $passed edited documents, $fail failed"
    [ "$fail" = 0 ] && [ "$passed" -gt 0 ]
}
