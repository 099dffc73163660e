#!/bin/sh
# Tables, rows, cells, heights, widths, shading and pasted content that
# kelmo edit makes in DOCX packages, read back by python-docx and lxml.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_tables_pydocx.py" "$OUT"
