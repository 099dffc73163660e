#!/bin/sh
# The presentation editor's printout, two slides a page (kelmo convert
# DECK OUT.pdf --handout 2), against LibreOffice's PDF of the decks: page
# counts, each slide's area against LibreOffice's page of it, the words as
# text (slide_print_libreoffice.py). Exits 77 (skipped) without soffice,
# poppler, PIL or numpy.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit $?
for tool in pdfinfo pdftotext pdftoppm; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool (poppler-utils) is not installed"; exit 77; }
done
"$PY" -c "import lxml, PIL, numpy" 2>/dev/null || { echo "SKIP: python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=${KELMO_KEEP_WORK:-$(mktemp -d)}
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/slide_print_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
