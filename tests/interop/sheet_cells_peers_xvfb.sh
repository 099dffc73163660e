#!/bin/sh
# The sheet's cell commands on a corpus workbook with formulas and formats
# in kelmo view's real window under Xvfb: a block selected by a tap and its
# handle's drag, copied with Control+C and pasted with a click and
# Control+V; another cut and pasted; a column selected by its header and
# deleted through cut twice's sheet; a block cleared with Delete; AutoSum
# with its automatic range and Return; AVERAGE from the function chooser,
# a range dragged in place of the automatic one, Return; Control+S. The same steps run through LibreOffice's UNO on a copy
# of the original: openpyxl reads both files alike cell by cell, and
# LibreOffice's recalculation (calculateAll) of ours gives its own values.
# The X clipboard's forms after the copy are read with xclip: the text,
# the cell bytes pasted into a new workbook (kelmo edit) and the document
# bytes into a new plain text. Then kelmo-office on the phone opens the
# workbook from its browser: a copy puts four forms on the clipboard (the
# file's name among them), two rows selected by their headers are inserted
# through the Cells menu's sheet, and the close saves; LibreOffice's copy
# and insertByIndex on the original read alike (sheet_cells_peers_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, xclip, ImageMagick,
# LibreOffice's UNO, openpyxl, the corpus or the programs.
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
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_cells_peers_xvfb.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus" "$OFFICE"
