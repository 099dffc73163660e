#!/bin/sh
# The sheet tab strip and the worksheet list in kelmo-office under Xvfb,
# driven with xdotool over a corpus XLSX made ready by openpyxl (hidden,
# protected and coloured sheets): on the pad the strip's tabs in their
# colours, a click, "+", a rename, a long-press drag and a delete; on the
# phone the list's swipes, tap, new sheet, delete button and rename; the
# saved files read back by openpyxl and recalculated by LibreOffice as
# kelmo text --recalc does (sheet_tabs_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick, the Python readers, the programs or
# the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, xlrd, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl, python3-xlrd or python3-pil is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_tabs_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
