#!/bin/sh
# The sheet editor's closing roads and go-to-cell in kelmo-office's real
# window under Xvfb, on the pad and phone idioms: a workbook edited, closed
# with "Don't Save" (the file's sha256 unchanged, the browser back), then
# "Goto Cell" B45, a value typed there and saved (the pad's Save segment,
# the phone's Close and "Save"); openpyxl or
# xlrd read it at B45 and LibreOffice opens the file (sheet_bars_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice, the
# Python readers, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, xlrd, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl, python3-xlrd or python3-pil is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_bars_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
