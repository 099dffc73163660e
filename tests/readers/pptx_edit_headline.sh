#!/bin/sh
# kelmo edit -e 'replace OLD NEW' on every corpus deck that opens: only the
# slide part holding OLD changes, and in it only OLD's paragraph (lxml
# C14N); protected decks are compared after msoffcrypto-tool decrypts them.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c 'import msoffcrypto' 2>/dev/null || { echo "skipped: python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_edit_headline.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
