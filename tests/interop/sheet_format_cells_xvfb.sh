#!/bin/sh
# The Format Cells panel in kelmo-office's real window under Xvfb, on both
# idioms: a corpus XLSX opened from the browser; through the panel, on
# separate cells, Currency with "€ (123)", 2 decimals and "(1234)" in red,
# Number with 3 decimals and the separator, Date "{dd} {mmmm} {yyyy}", Time
# "{HH}:{MM}:{ss}", Date / Time, Percentage with 1 decimal, Text (a number
# typed into it stays text), and on the Style page Bold "Yes", Italic "No",
# a fill and a text colour; on the Align page Center/Top and Right/Bottom
# on two ranges, B2:D3 merged, a long text wrapped and the Layout sheet's
# A1:C1 unmerged; on the Size page columns C:E wider and rows 4:6 higher
# by dragging the sliders; Save, Control+S. openpyxl reads the number
# formats, styles, alignments, merges, widths and heights, LibreOffice
# (UNO) the styles, HoriJustify, VertJustify, IsTextWrapped, the merges,
# the columns' Width and rows' Height and each cell's shown string, gnumeric's ssconvert the shown values, and the grid's own drawing
# (kelmo convert to PDF, pdftotext) holds kelmo text's strings; where a
# peer shows a cell otherwise the check prints it as a note
# (sheet_format_cells_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, poppler-utils, gnumeric, LibreOffice, openpyxl, the corpus
# or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdftotext ssconvert; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl" 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: kelmo-office is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/generated/gen-xlsx-openpyxl.xlsx" ] || { echo "SKIP: the corpus (KELMO_SHARED_DIR) is needed"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_format_cells_xvfb.py" "$KELMO" "$OFFICE" "$CORPUS" "$WORK"
