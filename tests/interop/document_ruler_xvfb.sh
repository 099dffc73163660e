#!/bin/sh
# The document ruler in kelmo-office's window under Xvfb
# (document_ruler_xvfb.py): indent and tab markers dragged, a stop retyped,
# removed and inserted over three paragraphs, read back with python-docx
# and LibreOffice's ODT conversion, each gesture undone as one step. Exits
# 77 (skipped) without Xvfb, xdotool, LibreOffice, python3-docx,
# python3-lxml or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool soffice; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx" 2>/dev/null || { echo "SKIP: python3-docx is not installed"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/document_ruler_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
