#!/bin/sh
# SampleDoc.docx rewritten with "ns0:" in place of every "w:" prefix gives
# the original's kelmo text --json, dump tree and dump styles: names are
# matched by namespace, not by the prefix a producer chose.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/poi/document/SampleDoc.docx" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_prefixes.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
