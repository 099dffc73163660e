#!/bin/sh
# A1 references against openpyxl: column letters of every column, the
# bounds of a generated table of references (and the texts it refuses),
# and the quoting of sheet names; the SheetReferenceReader test of
# SpreadsheetTests checks ours against the cases the script writes. Then
# the border style names a file uses (openpyxl's BORDER_* constants) go
# through `kelmo edit` and come back as the same codes.
set -eu
PY=/usr/bin/python3
if [ ! -x "$PY" ] || ! "$PY" -c "import openpyxl.utils.cell" 2>/dev/null; then
    echo "skipped: openpyxl is not installed for /usr/bin/python3"
    exit 77
fi
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/SpreadsheetTests"
KELMO="${KELMO:-$KELMO_BINARY_DIR/tools/kelmo/kelmo}"
[ -x "$BIN" ] || { echo "SpreadsheetTests is not built at $BIN"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/sheet_references_openpyxl.py" "$tmp/cases.txt"
if ! KELMO_SHEET_REFERENCE_CASES="$tmp/cases.txt" "$BIN" --gtest_filter='SheetReferenceReader.*' >"$tmp/out" 2>&1 \
    || ! grep -q '^\[  PASSED  \] 1 test' "$tmp/out" || grep -q 'SKIPPED' "$tmp/out"; then
    cat "$tmp/out"
    exit 1
fi
grep '^checked' "$tmp/out"

# Border styles: the engine's codes 0 to 13 are ST_BorderStyle in this order.
[ -x "$KELMO" ] || { echo "kelmo is not built at $KELMO"; exit 1; }
"$PY" -c '
from openpyxl.styles import borders as b
order = [b.BORDER_NONE, b.BORDER_THIN, b.BORDER_MEDIUM, b.BORDER_DASHED, b.BORDER_DOTTED, b.BORDER_THICK,
         b.BORDER_DOUBLE, b.BORDER_HAIR, b.BORDER_MEDIUMDASHED, b.BORDER_DASHDOT, b.BORDER_MEDIUMDASHDOT,
         b.BORDER_DASHDOTDOT, b.BORDER_MEDIUMDASHDOTDOT, b.BORDER_SLANTDASHDOT]
assert len(set(order)) == 14 and set(order) == {getattr(b, n) for n in dir(b) if n.startswith("BORDER_")}
for code, name in enumerate(order):
    print(code, name or "none")  # BORDER_NONE is None: no line
' >"$tmp/borders"
fail=0
while read -r code name; do
    got=$("$KELMO" edit --new csv -o "$tmp/b.csv" -e "format B2 border-top=$code" -e 'formats B2' | sed 's/.*border-top=\([^ :]*\).*/\1/')
    [ "$got" = "$name" ] || { echo "FAIL: border code $code reads back as $got, openpyxl names it $name"; fail=1; }
    got=$("$KELMO" edit --new csv -o "$tmp/b.csv" -e "format B2 border-left=$name" -e 'formats A2' | sed 's/.*border-right=\([^ :]*\).*/\1/')
    [ "$got" = "$name" ] || { echo "FAIL: border $name shown across the edge as $got"; fail=1; }
done <"$tmp/borders"
[ "$fail" = 0 ] && echo "14 border styles agree with openpyxl"
exit "$fail"
