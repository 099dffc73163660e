#!/bin/sh
# The formula texts and defined names kelmo reads from the tokens of the
# corpus's shared, array, data-table and name workbooks against
# LibreOffice's reading (converted to XLSX, read by openpyxl), gnumeric's
# for references into other workbooks, xlrd's names and scopes, and the
# generated workbook's recorded formulas (xls_formulas_libreoffice.py).
# Exits 77 (skipped) without soffice, openpyxl, xlrd or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
"$PY" -c 'import openpyxl, xlrd' 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-xlrd is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1 PYTHONWARNINGS=ignore
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_formulas_libreoffice.py" "$KELMO" "$WORK"
