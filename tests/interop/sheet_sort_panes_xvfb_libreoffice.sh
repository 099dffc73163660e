#!/bin/sh
# The sheet editor's sort panel and frozen panes in kelmo view's window
# under Xvfb: a block, 5,000 whole rows and a whole row sorted, then D20
# frozen and unfrozen, the saved file read with openpyxl and compared with
# LibreOffice's own sort and panes through UNO
# (sheet_sort_panes_xvfb_libreoffice.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, LibreOffice with python3-uno, openpyxl, PIL or the
# window back end.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl, PIL" 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-pil is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno >/dev/null || { "$PY" "$HERE/libreoffice.py" available --uno; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help >/dev/null 2>&1 || { echo "SKIP: kelmo view is not built (no window back end)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_sort_panes_xvfb_libreoffice.py" "$KELMO" "$WORK"
