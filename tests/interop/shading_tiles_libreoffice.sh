#!/bin/sh
# The shading fixture's paragraphs (tests/readers/shading_fixture.py) drawn
# by kelmo (PNG at 72 dpi) and by LibreOffice (PDF through pdftoppm at 72
# dpi): every pctN paragraph of the page with both colours has a mean colour
# within 3 % of ours (LibreOffice blends these patterns into one colour, we
# draw their tiles), and clear and solid the same flat colours
# (tests/interop/shading_tiles_libreoffice.py). Exits 77 (skipped) without
# soffice, pdftoppm, numpy or PIL.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is missing"; exit 77; }
"$PY" -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/shading_tiles_libreoffice.py" "$KELMO" "$WORK"
