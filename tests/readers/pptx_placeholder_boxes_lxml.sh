#!/bin/sh
# kelmo dump FILE shapes: a slide placeholder without a transform of its own
# has the box lxml finds on its layout's matching placeholder, else its
# master's.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_placeholder_boxes_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
