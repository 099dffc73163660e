#!/bin/sh
# XLSX saves through the model: untouched entries keep their bytes, one edit
# changes one cell, its row and dimension, stored formula results follow
# (zipfile, lxml, msoffcrypto-tool, openpyxl).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import openpyxl, lxml" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_edit_openpyxl.py"
