#!/bin/sh
# The grid's autofill and row or column insertion against LibreOffice: the
# same source cells are filled (fillAuto) or get rows or columns inserted by
# LibreOffice through UNO and by GridTests' GridAutofillPeer case through
# the grid's commands; both files are read by openpyxl and their cell values
# compared (grid_autofill_libreoffice.py). Exits 77 when soffice,
# python3-uno or openpyxl is absent.
set -eu
here=$(dirname "$0")
/usr/bin/python3 "$here/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$here/libreoffice.py" available --uno; exit 77; }
/usr/bin/python3 -c 'import openpyxl' 2>/dev/null || { echo "openpyxl is not installed (apt-get install python3-openpyxl)"; exit 77; }
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/GridTests"
[ -x "$BIN" ] || { echo "GridTests is not built at $BIN"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Only LibreOffice and its UNO bridge run in this step: when it dies by a
# signal (the bridge has crashed under load), it is run once more.
status=0
/usr/bin/python3 "$here/grid_autofill_libreoffice.py" cases "$work" || status=$?
if [ "$status" -gt 128 ]; then
    echo "LibreOffice's step died by signal $((status - 128)); running it once more"
    /usr/bin/python3 "$here/grid_autofill_libreoffice.py" cases "$work"
elif [ "$status" -ne 0 ]; then
    exit "$status"
fi
if ! KELMO_GRID_AUTOFILL_CASES="$work/cases.txt" "$BIN" --gtest_filter='GridAutofillPeer.*' >"$work/out" 2>&1 \
    || ! grep -q '^\[  PASSED  \] 1 test' "$work/out" || grep -q 'SKIPPED' "$work/out"; then
    cat "$work/out"
    exit 1
fi
/usr/bin/python3 "$here/grid_autofill_libreoffice.py" compare "$work"
