#!/bin/sh
# kelmo dump FILE shapes on every corpus DOCX not marked fuzzed lists the
# drawings of the body (and of the text boxes read from it) in the order and
# with the kind, extent, anchor offsets and picture description that an
# independent lxml walk of the main part finds, and agrees with
# python-docx's inline_shapes on width, height and kind; kelmo extract
# --pictures writes exactly the bytes zipfile reads from the media parts.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "skipped: python3-docx or python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_drawings_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
