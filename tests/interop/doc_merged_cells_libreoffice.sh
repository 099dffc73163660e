#!/bin/sh
# Cells merged down a column, in small DOC files:
# where every word stands, against LibreOffice (doc_merged_cells_libreoffice.py).
# Exits 77 (skipped) without soffice or poppler.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftotext) is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$(dirname "$0")/../../resources/fonts/fonts.conf}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_merged_cells_libreoffice.py" "$KELMO" "$WORK"
