#!/bin/sh
# A one-word kelmo edit of every corpus DOCX changes only the edited w:p of
# the main part (docx_edit_locality.py says what is compared).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_edit_locality.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$OUT"
