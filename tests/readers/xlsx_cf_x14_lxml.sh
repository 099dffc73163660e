#!/bin/sh
# Extension conditional-format rules read through the XLSX road against
# lxml's reading of the worksheets' "extLst": a written workbook always,
# and the corpus's workbooks that hold such rules when the corpus is there.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
TOOL="${KELMO_BINARY_DIR:?}/tests/kelmo_xlsx_records"
[ -x "$TOOL" ] || { echo "skipped: kelmo_xlsx_records is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_cf_x14_lxml.py" "$TOOL" "${KELMO_SHARED_DIR:-}/corpus"
