#!/bin/sh
# Sheets renamed, added, moved and deleted by kelmo edit: LibreOffice reads
# the sheet names and recalculates the formulas that named the renamed
# sheet to kelmo's values (sheet_rename_libreoffice.py). Exits 77 (skipped)
# without soffice or openpyxl.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "SKIP: python3-openpyxl is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/sheet_rename_libreoffice.py" "$KELMO" "$WORK"
