#!/bin/sh
# kelmo edit of corpus PPT decks, one operation at a time, read back by
# LibreOffice through its PPTX conversion. Exits 77 (skipped) when
# LibreOffice or lxml is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_edit_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
