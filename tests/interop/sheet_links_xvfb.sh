#!/bin/sh
# Links within a workbook followed in kelmo view's real window under Xvfb,
# on both idioms: a click on a link's cell, a held press for the grid's
# menu, its "Go to"; within the sheet, past a hidden sheet to another, and
# a link to a missing sheet taken on the shown one (sheet_links_xvfb.py).
# Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, openpyxl, PIL or the
# program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_links_xvfb.py" "$KELMO" "$WORK"
