#!/bin/sh
# Serial date numbers (1900 and 1904 systems, with the fictitious 29 February
# 1900) against openpyxl's serial conversions, and calendar normalisation and
# weekdays against Python's datetime. Python writes the expected values; the
# SerialDatesReference test of BaseTests checks ours against them.
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ] || ! "$PY" -c "import openpyxl.utils.datetime" 2>/dev/null; then
    echo "skipped: openpyxl is not installed for /usr/bin/python3"
    exit 77
fi
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/BaseTests"
if [ ! -x "$BIN" ]; then
    echo "BaseTests is not built at $BIN"
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/serial_dates.py" "$tmp/cases.txt"

if ! KELMO_SERIAL_CASES="$tmp/cases.txt" "$BIN" --gtest_filter='SerialDatesReference.*' >"$tmp/out" 2>&1; then
    cat "$tmp/out"
    exit 1
fi
if ! grep -q '^\[  PASSED  \] 1 test' "$tmp/out" || grep -q 'SKIPPED' "$tmp/out"; then
    cat "$tmp/out"
    exit 1
fi
grep '^checked' "$tmp/out"
