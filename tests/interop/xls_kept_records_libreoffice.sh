#!/bin/sh
# Data validations, pivot-table views, scenarios and the other records a
# sheet keeps, on workbooks LibreOffice makes through UNO and on corpus
# workbooks: written back byte for byte, read as LibreOffice's XLSX export
# reads them, the pivot table's edit checks against its area, and six
# moves against the same edits through UNO (xls_kept_records_libreoffice.py).
# Exits 77 (skipped) without soffice with python3-uno, openpyxl or olefile.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno >/dev/null || { "$PY" "$HERE/libreoffice.py" available --uno; exit 77; }
"$PY" -c 'import openpyxl, olefile' 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-olefile is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_kept_records_libreoffice.py" "$WORK"
