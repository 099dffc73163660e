#!/bin/sh
# Cell formats and sheet protection set by kelmo edit on XLSX, read back by
# openpyxl cell by cell (xlsx_format_edit_openpyxl.py).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import openpyxl, lxml" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_format_edit_openpyxl.py"
