#!/bin/sh
# Regenerates the number-format fixture (tools/dev/gen-numfmt-cases.py) with
# ssconvert and LibreOffice filling their columns, and compares the peers'
# texts with the committed fixture and kelmo's texts of the same workbook
# with the peers' (numfmt_peers.py). Skipped (77) where either program,
# openpyxl or the corpus is missing.
set -eu
here=$(dirname "$0")
src="$here/../.."
command -v ssconvert >/dev/null 2>&1 || { echo "SKIP: ssconvert (gnumeric) is not installed"; exit 77; }
/usr/bin/python3 "$here/libreoffice.py" available >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -d "$KELMO_SHARED_DIR/corpus" ] || { echo "SKIP: KELMO_SHARED_DIR has no corpus"; exit 77; }
/usr/bin/python3 -c 'import openpyxl, xlrd' 2>/dev/null || { echo "SKIP: openpyxl or xlrd missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-numfmt-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 -W ignore "$src/tools/dev/gen-numfmt-cases.py" "$KELMO_SHARED_DIR" "$tmp/cases.csv" "$tmp"
/usr/bin/python3 "$here/numfmt_peers.py" "$KELMO" "$src/tests/Spreadsheet/data/numfmt_cases.csv" "$tmp/cases.csv" "$tmp"
