#!/bin/sh
# The committed table definitions (tests/Spreadsheet/golden/
# table_styles_openpyxl.json, which SpreadsheetTableFilesTest sets up from
# texts and compares cell by cell) are what openpyxl reads from the corpus
# and from a workbook it writes, with each cell's style element worked out
# independently in Python. Exits 77 when openpyxl or the corpus is absent.
set -eu
here=$(dirname "$0")
py=/usr/bin/python3
corpus="${KELMO_SHARED_DIR:-}/corpus"
if ! "$py" -c 'import openpyxl' 2>/dev/null; then
    echo "SKIP: python3-openpyxl is not installed"
    exit 77
fi
if [ ! -f "$corpus/poi/spreadsheet/ExcelTables.xlsx" ]; then
    echo "SKIP: corpus not found under KELMO_SHARED_DIR"
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-tables-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$py" "$here/table_styles_openpyxl.py" "$corpus" "$tmp/tables.json"
if ! cmp -s "$tmp/tables.json" "$here/../Spreadsheet/golden/table_styles_openpyxl.json"; then
    echo "FAIL: openpyxl's tables differ from the committed JSON:"
    diff "$tmp/tables.json" "$here/../Spreadsheet/golden/table_styles_openpyxl.json" | head -20
    exit 1
fi
