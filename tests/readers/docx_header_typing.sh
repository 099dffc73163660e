#!/bin/sh
# Text typed into headers through kelmo edit, read back by python-docx and
# lxml (docx_header_typing.py).
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import docx, lxml" 2>/dev/null || { echo "skipped: python3-docx or python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_header_typing.py"
