#!/bin/sh
# Packages kelmo writes afresh from a document's model (convert --fresh of
# the corpus's DOCX files, edit --new docx) open in python-docx and lxml
# with the source's text, formatting and schema element order.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
"$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_fresh_pydocx.py" new "$OUT"
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found (new documents checked)"; exit 77; }
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_fresh_pydocx.py" convert "$KELMO_SHARED_DIR/corpus" "$OUT"
