#!/bin/sh
# New packages open in LibreOffice without repair: kelmo edit --new docx
# (A4 and Letter) and kelmo convert --fresh of the corpus's plain DOCX
# files convert to text holding kelmo's text of the source, and to PDF; a
# LibreOffice DOCX-to-DOCX re-save of each keeps the text. Exits 77
# (skipped) without soffice or the corpus.
set -eu

command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice) is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/txt" "$WORK/pdf" "$WORK/resaved"
office() {
    soffice --headless "-env:UserInstallation=file://$WORK/profile" "$@" >/dev/null 2>&1
}
"$KELMO" edit --new docx --paper a4 -o "$WORK/in/new-a4.docx" -e 'insert 0:0 "Fish & <chips> \"now\""'
"$KELMO" edit --new docx --paper letter -o "$WORK/in/new-letter.docx" -e 'insert 0:0 "Letter page"'
printf 'Fish & <chips> "now"\n' >"$WORK/new-a4.want"
printf 'Letter page\n' >"$WORK/new-letter.want"
n=0
awk -F'\t' 'NR > 1 && $2 == "docx" && $4 == "no" { print $1 }' "$CORPUS/MANIFEST.tsv" >"$WORK/list"
while read -r name; do
    "$KELMO" text "$CORPUS/$name" >"$WORK/source.txt" 2>/dev/null || continue
    n=$((n + 1))
    "$KELMO" convert --fresh "$CORPUS/$name" "$WORK/in/c$n.docx" 2>/dev/null
    cp "$WORK/source.txt" "$WORK/c$n.want"
done <"$WORK/list"

status=0
for file in "$WORK"/in/*.docx; do
    base=$(basename "$file" .docx)
    office --convert-to 'txt:Text (encoded):UTF8' --outdir "$WORK/txt" "$file" || true
    office --convert-to pdf --outdir "$WORK/pdf" "$file" || true
    office --convert-to docx --outdir "$WORK/resaved" "$file" || true
    [ -s "$WORK/pdf/$base.pdf" ] || { echo "$base: LibreOffice made no PDF"; status=1; }
    [ -f "$WORK/txt/$base.txt" ] || { echo "$base: LibreOffice made no text"; status=1; continue; }
    # Every non-empty line of our text is in LibreOffice's (which adds list
    # labels and note texts of its own).
    tr -d '\r\357\273\277' <"$WORK/txt/$base.txt" >"$WORK/got"
    grep -v '^[[:space:]]*$' "$WORK/$base.want" | while IFS= read -r line; do
        grep -qF -- "$line" "$WORK/got" || { echo "$base: LibreOffice lacks: $line"; exit 1; }
    done || status=1
    if [ -f "$WORK/resaved/$base.docx" ]; then
        "$KELMO" text "$WORK/resaved/$base.docx" >"$WORK/resaved.txt" 2>/dev/null || { echo "$base: the re-save does not open"; status=1; }
        grep -v '^[[:space:]]*$' "$WORK/$base.want" | while IFS= read -r line; do
            grep -qF -- "$line" "$WORK/resaved.txt" || { echo "$base: LibreOffice's re-save lacks: $line"; exit 1; }
        done || status=1
    else
        echo "$base: LibreOffice did not re-save it"
        status=1
    fi
done
exit $status
