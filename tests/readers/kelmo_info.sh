#!/bin/sh
# kelmo info / kelmo extract agree with Python's zipfile and olefile on corpus
# packages and compound files of every kind.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import olefile' 2>/dev/null || { echo "skipped: python3-olefile is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/kelmo_info.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
