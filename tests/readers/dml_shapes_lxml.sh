#!/bin/sh
# kelmo dump FILE shapes against lxml (shapes) and openpyxl (worksheet
# drawing anchors) over the corpus's presentations and workbooks, and the
# generated LibreOffice deck against its expected JSON.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/dml_shapes_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
