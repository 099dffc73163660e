#!/bin/sh
# Reference updates against LibreOffice: it inserts and deletes rows and
# columns in a sheet whose formulas carry references and reads the rewritten
# texts back (sheet_references_libreoffice.py); the SheetReferenceUpdates
# test of SpreadsheetTests checks SpreadsheetReference's updates of the same
# references against them. Exits 77 when soffice or python3-uno is absent
# (apt-get install libreoffice-calc python3-uno).
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/SpreadsheetTests"
[ -x "$BIN" ] || { echo "SpreadsheetTests is not built at $BIN"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/sheet_references_libreoffice.py" "$work/cases.txt"
if ! KELMO_SHEET_REFERENCE_UPDATES="$work/cases.txt" "$BIN" --gtest_filter='SheetReferenceUpdates.*' >"$work/out" 2>&1 \
    || ! grep -q '^\[  PASSED  \] 1 test' "$work/out" || grep -q 'SKIPPED' "$work/out"; then
    cat "$work/out"
    exit 1
fi
count=$(sed -n 's/^checked \([0-9]*\) reference updates.*/\1/p' "$work/out")
echo "compared ${count:-0} reference updates with LibreOffice's"
[ "${count:-0}" -gt 0 ] || { echo "FAIL: nothing compared"; exit 1; }
