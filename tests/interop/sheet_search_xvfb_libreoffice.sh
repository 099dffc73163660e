#!/bin/sh
# The sheet editor's search bar in kelmo view's window under Xvfb: every
# combination of its three options walked with Next against a scan of
# LibreOffice's shown and formula texts (UNO), then Replace and Replace All
# saved and read back with openpyxl (sheet_search_xvfb_libreoffice.py).
# Exits 77 (skipped) without Xvfb, xdotool, LibreOffice with python3-uno,
# openpyxl, the window back end or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import openpyxl" 2>/dev/null || { echo "SKIP: python3-openpyxl is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno >/dev/null || { "$PY" "$HERE/libreoffice.py" available --uno; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help >/dev/null 2>&1 || { echo "SKIP: kelmo view is not built (no window back end)"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_search_xvfb_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
