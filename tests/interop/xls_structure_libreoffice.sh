#!/bin/sh
# Structural edits of XLS workbooks against LibreOffice: rows and columns
# inserted and deleted, a block moved and rows sorted, made through UNO and
# through kelmo edit on corpus workbooks with formulas; both recalculated by
# one office and read by openpyxl: formulas, values, merges, frozen panes,
# names, conditional-format and validation ranges, chart series references
# and refusals must agree, but for the differences listed with their reasons
# in xls_structure_libreoffice.known. Exits 77 when soffice or python3-uno is
# absent (apt-get install libreoffice-calc python3-uno).
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "kelmo is not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/xls_structure_libreoffice.py" "$work" "$here/xls_structure_libreoffice.known"
