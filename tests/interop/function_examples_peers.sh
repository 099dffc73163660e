#!/bin/sh
# Every example of the function help (resources/en/Spreadsheet_functions.strings)
# against its stated result: kelmo eval, gnumeric's ssconvert --recalc and
# LibreOffice recalculating an openpyxl workbook of the examples. Exits 77
# (skipped) when openpyxl or both peers are missing.
set -eu
here=$(dirname "$0")
: "${KELMO_TEST_SOURCE_DIR:?KELMO_TEST_SOURCE_DIR must name the tests directory}"
/usr/bin/python3 -c "import openpyxl" 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
exec /usr/bin/python3 "$here/function_examples_peers.py" "$KELMO_TEST_SOURCE_DIR/../resources/en/Spreadsheet_functions.strings"
