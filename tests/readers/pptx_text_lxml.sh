#!/bin/sh
# kelmo text --json over every PPTX of the corpus (encrypted ones with their
# password) against an lxml reading of the same parts.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c 'import msoffcrypto' 2>/dev/null || { echo "skipped: python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_text_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
