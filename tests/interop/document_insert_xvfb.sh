#!/bin/sh
# Inserting in kelmo-office's document editor under Xvfb (pad, then phone): a
# picture from the container's Documents arranged, a table with a header
# row, a shape, columns and the breaks, a footnote, an endnote and a comment,
# read back with python-docx and lxml, against LibreOffice's PDF, and
# through LibreOffice's DOC (tests/interop/document_insert_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, poppler-utils, LibreOffice,
# python3-docx, lxml or PIL, or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdfinfo pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" "$HERE/libreoffice.py" available || exit $?
"$PY" -c "import docx, lxml, PIL" 2>/dev/null || { echo "SKIP: python3-docx, python3-lxml or PIL is missing"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
TMPDIR="$WORK" "$PY" "$HERE/document_insert_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
