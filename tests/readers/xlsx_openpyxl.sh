#!/bin/sh
# Every corpus XLSX not marked fuzzed, read by the XLSX package road
# (kelmo_xlsx_records) and by openpyxl in one process each: sheet names and
# states, defined names, and per cell the data type, the cached value
# (shared strings resolved) and the formula text, shared-formula followers
# through their master's text moved to the follower; the references found
# in every formula text against openpyxl's tokenizer's range operands that
# read as A1 references. Protected files are decrypted for openpyxl with
# msoffcrypto-tool. Writes (values, formulas, sheets added, moved, renamed
# and deleted, column and row sizes, hiding and styles, the tab colour, a
# shared formula whose master is overwritten, a new comments part) are read
# back with openpyxl. The default indexed palette equals openpyxl's
# COLOR_INDEX at 0 to 63.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import openpyxl" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
TOOL="${KELMO_BINARY_DIR:?}/tests/kelmo_xlsx_records"
[ -x "$TOOL" ] || { echo "skipped: kelmo_xlsx_records is not built"; exit 77; }
KELMO_XLSX_RECORDS="$TOOL" PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/xlsx_openpyxl.py"
