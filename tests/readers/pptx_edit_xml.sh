#!/bin/sh
# kelmo edit's deck operations read back with zipfile and lxml: which
# entries each kind of edit changes, the XML each writes, and that every
# saved deck's relationships resolve, media have content types, drawing
# ids are unique and elements stand in their schema order.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_edit_xml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
