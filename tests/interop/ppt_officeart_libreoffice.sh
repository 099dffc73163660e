#!/bin/sh
# The shapes of each slide's OfficeArt drawing in kelmo's officeart view
# against the shapes LibreOffice exports for that slide (PPT to PPTX). Exits
# 77 (skipped) when LibreOffice, olefile or lxml is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available --uno 2>/dev/null || "$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, olefile' 2>/dev/null || { echo "SKIP: python3-lxml or python3-olefile is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_officeart_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
