#!/bin/sh
# The sheet's cell commands in kelmo view's real window under Xvfb, with an
# XLSX workbook and again with the same as XLS (asked for as the phone,
# which kelmo view's sheet window does not take: it is the pad's): a block
# copied with Control+C and pasted with Control+V, another cut and pasted
# (the formula pointing at it follows), a cell cleared with Delete, AutoSum
# from the pad's format bar and Return, Control+S; xclip lists the
# clipboard's targets and reads its text; a second window on another
# workbook pastes a block from the X clipboard and saves. openpyxl reads
# the XLSX files cell by cell (values, formula texts, bold) and
# LibreOffice's recalculation of every file gives the values the moves make
# (sheet_cells_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool, xclip,
# ImageMagick, LibreOffice, openpyxl or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool xclip import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl" 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_cells_xvfb.py" "$KELMO" "$WORK"
