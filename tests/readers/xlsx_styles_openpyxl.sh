#!/bin/sh
# Every corpus XLSX's styles as `kelmo dump FILE styles` reads them against
# openpyxl's reading: each cell format's number format, font, fill, border,
# alignment and protection, the differential formats and the named styles.
set -eu
PY=/usr/bin/python3
"$PY" -c "import openpyxl" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_styles_openpyxl.py"
