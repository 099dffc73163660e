#!/bin/sh
# kelmo text --json of every corpus XLSX against openpyxl's data_only reading:
# sheets, cells, kinds and values (dates as serials); known differences are
# listed with their reasons in xlsx_text_openpyxl.known.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import openpyxl" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_text_openpyxl.py"
