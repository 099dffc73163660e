#!/bin/sh
# Regenerates the number-format fixture (tools/dev/gen-numfmt-cases.py) with
# ssconvert and LibreOffice filling their columns, and fails when the
# committed fixture differs. Skipped (77) where either program, openpyxl or
# the corpus is missing.
set -eu
here=$(dirname "$0")
src="$here/../.."
for program in ssconvert soffice; do
    command -v "$program" >/dev/null 2>&1 || { echo "skip: $program is not installed"; exit 77; }
done
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -d "$KELMO_SHARED_DIR/corpus" ] || { echo "skip: KELMO_SHARED_DIR has no corpus"; exit 77; }
/usr/bin/python3 -c 'import openpyxl, xlrd' 2>/dev/null || { echo "skip: openpyxl or xlrd missing"; exit 77; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-numfmt-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
/usr/bin/python3 "$src/tools/dev/gen-numfmt-cases.py" "$KELMO_SHARED_DIR" "$tmp/cases.csv" 2>/dev/null
if ! cmp -s "$tmp/cases.csv" "$src/tests/Spreadsheet/data/numfmt_cases.csv"; then
    echo "FAIL: the regenerated fixture differs from the committed one:"
    diff "$src/tests/Spreadsheet/data/numfmt_cases.csv" "$tmp/cases.csv" | head -40
    exit 1
fi
