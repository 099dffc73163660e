#!/bin/sh
# kelmo extract --pictures over the corpus workbooks against their media parts and openpyxl.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml, openpyxl' 2>/dev/null || { echo "skipped: python3-lxml or python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_pictures_openpyxl.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
