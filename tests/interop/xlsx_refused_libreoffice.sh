#!/bin/sh
# The corpus workbooks openpyxl refuses (entity bombs, prefixed or odd
# SpreadsheetML, styles it cannot build), read by the XLSX package road
# (kelmo_xlsx_records) and exported by LibreOffice as CSV, one file per
# sheet: every cell value must agree (numbers as numbers, booleans as
# TRUE/FALSE); a number we read that LibreOffice shows through a number
# format is noted, not failed, and so is a text of an entity bomb (we never
# expand entities). Exits 77 when soffice (libreoffice-calc) or
# the corpus is absent (apt-get install libreoffice-calc).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
/usr/bin/python3 "$(dirname "$0")/libreoffice.py" available >/dev/null || { /usr/bin/python3 "$(dirname "$0")/libreoffice.py" available; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
TOOL="${KELMO_BINARY_DIR:?}/tests/kelmo_xlsx_records"
[ -x "$TOOL" ] || { echo "SKIP: kelmo_xlsx_records is not built"; exit 77; }
KELMO_XLSX_RECORDS="$TOOL" PYTHONPATH="$(dirname "$0")/../readers" PYTHONDONTWRITEBYTECODE=1 \
    exec "$PY" "$(dirname "$0")/xlsx_refused_libreoffice.py"
