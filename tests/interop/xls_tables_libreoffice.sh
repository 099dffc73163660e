#!/bin/sh
# Worksheet tables and chart data references of XLS workbooks: the table
# records read as an independent reading of their layout reads them, a
# column inserted inside a table adds its caption (against LibreOffice's
# insertion through UNO), and chart series references read as LibreOffice's
# XLSX export gives them (xls_tables_libreoffice.py).
# Exits 77 (skipped) without soffice with python3-uno, openpyxl, olefile or xlrd.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno >/dev/null || { "$PY" "$HERE/libreoffice.py" available --uno; exit 77; }
"$PY" -c 'import openpyxl, olefile, xlrd' 2>/dev/null || { echo "SKIP: python3-openpyxl, python3-olefile or python3-xlrd is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_tables_libreoffice.py" "$WORK"
