#!/bin/sh
# Structural edits against LibreOffice: the same row and column inserts and
# deletes made through UNO and through kelmo edit on corpus workbooks, both
# saved as XLSX and read by openpyxl: formulas token by token, defined
# names, conditional-format and validation ranges, merges, tables and
# hyperlinks must agree, but for the differences listed with their reasons
# in xlsx_structure_libreoffice.known. Exits 77 when soffice or python3-uno
# is absent (apt-get install libreoffice-calc python3-uno).
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "kelmo is not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/xlsx_structure_libreoffice.py" "$work" "$here/xlsx_structure_libreoffice.known"
