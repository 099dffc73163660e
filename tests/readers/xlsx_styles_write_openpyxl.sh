#!/bin/sh
# Model formats written as xfs into an openpyxl-made and LibreOffice-made
# workbooks, read back by openpyxl cell by cell (xlsx_styles_write_openpyxl.py).
set -eu
PY=/usr/bin/python3
"$PY" -c "import openpyxl, lxml" 2>/dev/null || { echo "skipped: python3-openpyxl or python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
TOOL="${KELMO_BINARY_DIR:?}/tests/kelmo_xlsx_styles_write"
[ -x "$TOOL" ] || { echo "skipped: kelmo_xlsx_styles_write is not built"; exit 77; }
KELMO_STYLES_WRITE="$TOOL" PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_styles_write_openpyxl.py"
