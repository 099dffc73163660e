#!/bin/sh
# Paragraphs holding fields written again from the model, and a new link to
# an address, read back with zipfile and lxml (pptx_fields_links_lxml.py).
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
: "${KELMO_BINARY_DIR:?KELMO_BINARY_DIR must name the build directory}"
TOOL="$KELMO_BINARY_DIR/tests/kelmo_pptx_text_edits"
[ -x "$TOOL" ] || { echo "FAIL: $TOOL is not built"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_fields_links_lxml.py" "$TOOL" "$KELMO_SHARED_DIR/corpus"
