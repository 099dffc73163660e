#!/bin/sh
# The sheet's refusals in kelmo view's real window under Xvfb: a protected
# sheet's locked cell (a workbook made by openpyxl), a cell of a data table
# (openpyxl's workbook with the table's formula set in its XML) and a cell
# of an array formula (made by LibreOffice through UNO) each refuse
# Control+V, Control+X, Delete and typing with their message, dismissed by
# Return; Control+S saves, and openpyxl reads every cell unchanged. Then
# cell bytes offered by another process (xclip): random, too short, cut,
# with a count of 2^31 - 1 or a block wider than the sheet, each pasted
# with Control+V: nothing lands and the window lives on, until good bytes
# paste (sheet_cells_refusals_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# xclip, ImageMagick, LibreOffice's UNO, openpyxl or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool xclip import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-pil is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno >/dev/null || { "$PY" "$HERE/libreoffice.py" available --uno; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_cells_refusals_xvfb.py" "$KELMO" "$WORK"
