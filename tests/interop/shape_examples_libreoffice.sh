#!/bin/sh
# The shape chooser's 48 examples written into a new PPTX at their example
# rectangles (one row of twelve per chooser page, from the examples' table),
# drawn by kelmo convert and by LibreOffice (PDF, pdftoppm) at 144 dpi:
# each shape's silhouette overlaps within IoU 0.9 (0.8 for the lines and
# connectors, whose silhouette is a thin stroke), the values printed; and
# each thumbnail of the chooser's four pages (rendered headless in the
# bench's pane) holds the ink kelmo convert draws for its object at 72 dpi,
# within one pixel at the edges (tests/interop/shape_examples_libreoffice.py).
# The text box draws nothing in a file and is left out. Exits 77 (skipped) without soffice, pdftoppm, numpy or
# PIL.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm is not installed"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or PIL is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/shape_examples_libreoffice.py" "$KELMO" "$WORK"
