#!/bin/sh
# Merged ranges, hyperlinks, notes and conditional formats of a few corpus
# workbooks after six edits of their first sheet, made by the record-level
# workbook and by
# LibreOffice through UNO, both exported as XLSX and read with openpyxl
# (xls_sheet_records_moves_libreoffice.py). Exits 77 (skipped) without soffice with
# python3-uno or openpyxl.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "SKIP: python3-openpyxl is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_sheet_records_moves_libreoffice.py" "$WORK"
