#!/bin/sh
# Conditional-format rules read through the XLSX road against openpyxl's
# ws.conditional_formatting over the corpus's workbooks that hold them.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
TOOL="${KELMO_BINARY_DIR:?}/tests/kelmo_xlsx_records"
[ -x "$TOOL" ] || { echo "skipped: kelmo_xlsx_records is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_cf_rules_openpyxl.py" "$TOOL" "$KELMO_SHARED_DIR/corpus"
