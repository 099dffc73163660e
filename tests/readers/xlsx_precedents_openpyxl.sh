#!/bin/sh
# The precedents the dependency graph holds for every formula of the corpus's
# XLSX files, against the references openpyxl's Tokenizer finds in them
# (defined names resolved through the workbook). Exits 77 when openpyxl or
# the corpus is missing.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 not found"; exit 77; }
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "skipped: python3-openpyxl not installed"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "skipped: corpus not found at $CORPUS"; exit 77; }
KELMO="${KELMO:?KELMO not set}"
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/xlsx_precedents_openpyxl.py" "$CORPUS" "$KELMO"
