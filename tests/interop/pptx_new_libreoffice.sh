#!/bin/sh
# A new deck, and a new deck with a slide on each other standard layout, as
# LibreOffice reads them: converted to PDF, pdfinfo gives one page per slide
# at 720 x 540 pt; LibreOffice's own PPTX of each opens in kelmo dump with
# the same slide count. Exits 77 (skipped) without soffice or pdfinfo.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdfinfo >/dev/null 2>&1 || { echo "SKIP: pdfinfo (poppler-utils) is not installed"; exit 77; }
: "${KELMO_BINARY_DIR:?KELMO_BINARY_DIR must name the build directory}"
TOOL="$KELMO_BINARY_DIR/tests/kelmo_pptx_new_decks"
[ -x "$TOOL" ] || { echo "FAIL: $TOOL is not built"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
"$TOOL" "$OUT" >/dev/null
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$OUT/pdf" "$OUT/new.pptx" "$OUT/new-layouts.pptx"
"$PY" "$HERE/libreoffice.py" convert --to pptx --outdir "$OUT/lo" "$OUT/new.pptx" "$OUT/new-layouts.pptx"
failed=0
compared=0
for pair in new:1 new-layouts:4; do
    deck=${pair%%:*}
    slides=${pair#*:}
    compared=$((compared + 1))
    pages=$(pdfinfo "$OUT/pdf/$deck.pdf" | sed -n 's/^Pages: *//p')
    size=$(pdfinfo "$OUT/pdf/$deck.pdf" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p')
    [ "$pages" = "$slides" ] || { echo "FAIL: $deck: $pages pages for $slides slides"; failed=1; }
    case "$size" in
        "720 540" | "720.0 540.0") ;;
        *) echo "FAIL: $deck: page size $size, not 720 x 540"; failed=1 ;;
    esac
    read=$("$KELMO" dump "$OUT/lo/$deck.pptx" slides | grep -c '^slide ' || true)
    [ "$read" = "$slides" ] || { echo "FAIL: $deck: LibreOffice's PPTX reads with $read slides"; failed=1; }
done
echo "compared $compared decks (pages, page size, LibreOffice's PPTX read back)"
exit $failed
