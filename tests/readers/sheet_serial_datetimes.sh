#!/bin/sh
# Serial numbers to date-times in both date systems (the 1900 system with its
# fictitious 29 February, the 1904 system), as a sheet writes them: openpyxl's
# from_excel and xlrd's xldate_as_tuple (which must agree where xlrd gives a
# date) write the expected texts; the SerialDateTimeReference test of
# SpreadsheetTests checks ours against them.
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ] || ! "$PY" -c "import openpyxl.utils.datetime, xlrd" 2>/dev/null; then
    echo "skipped: openpyxl or xlrd is not installed for /usr/bin/python3"
    exit 77
fi
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/SpreadsheetTests"
if [ ! -x "$BIN" ]; then
    echo "SpreadsheetTests is not built at $BIN"
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/sheet_serial_datetimes.py" "$tmp/cases.txt"

if ! KELMO_SHEET_SERIAL_CASES="$tmp/cases.txt" "$BIN" --gtest_filter='SerialDateTimeReference.*' >"$tmp/out" 2>&1; then
    cat "$tmp/out"
    exit 1
fi
if ! grep -q '^\[  PASSED  \] 1 test' "$tmp/out" || grep -q 'SKIPPED' "$tmp/out"; then
    cat "$tmp/out"
    exit 1
fi
grep '^checked' "$tmp/out"
