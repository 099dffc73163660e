#!/bin/sh
# The cells of every corpus sheet printed by the worksheet grid (kelmo convert
# IN OUT.pdf --sheet NAME --range USED) against LibreOffice's one-page print
# of the same sheet, row by row as pdftotext reads them
# (grid_print_libreoffice.py). One soffice prints every workbook. Exits 77
# (skipped) without soffice, poppler or openpyxl.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available >/dev/null || { "$PY" "$(dirname "$0")/libreoffice.py" available; exit 77; }
command -v pdftotext >/dev/null || { echo "SKIP: poppler-utils is missing"; exit 77; }
"$PY" -c "import openpyxl" 2>/dev/null || { echo "SKIP: python3-openpyxl is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export FONTCONFIG_FILE="$(cd "$(dirname "$0")/../.." && pwd)/resources/fonts/fonts.conf"
export PYTHONDONTWRITEBYTECODE=1
exec "$PY" "$(dirname "$0")/grid_print_libreoffice.py"
