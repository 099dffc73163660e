#!/bin/sh
# The sheet's formatting commands in kelmo-office's real window under Xvfb,
# on a corpus XLSX and a corpus XLS copied into a container and opened
# from the browser's list: Control+B and Control+I on ranges, a
# text colour and a fill colour picked in the format bar's colour
# popovers, a size and a family turned on the font chooser's wheels and
# Apply, Control+S; openpyxl (XLSX) and xlrd with formatting_info (XLS)
# read bold, italic, font, colours and fill cell by cell, and LibreOffice
# through UNO reads the same properties; the phone's rounds turn Font
# Style's wheels and press Done and use the Format and Borders menus; each
# window's grid equals kelmo convert's picture of the saved file, and
# kelmo convert's PDF of it LibreOffice's PDF in the fill's colour and the
# border strokes (sheet_format_xvfb.py; pdftoppm, pdftotext and numpy).
# Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice, openpyxl,
# xlrd, numpy, PIL, poppler-utils, the corpus or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdftoppm pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, xlrd, numpy, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl, python3-xlrd, python3-numpy or python3-pil is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/generated/gen-xlsx-openpyxl.xlsx" ] || { echo "SKIP: the corpus (KELMO_SHARED_DIR) is needed"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_format_xvfb.py" "$OFFICE" "$KELMO" "$CORPUS" "$WORK"
