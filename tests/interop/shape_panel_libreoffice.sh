#!/bin/sh
# The shape panel on a new DOCX, a corpus PPTX and a corpus XLSX (headless
# kelmo view --panel shapes): each of
# the 48 examples picked once, swiping through the four pages, and saved;
# lxml reads 48 VML shapes of the examples' kinds, fills, 1-point black
# lines, arrowheads and the mirrored triangle's flip; python-docx opens the
# file; LibreOffice's ODT conversion holds the 48 objects with those
# geometry names, colours and markers; 48 undo steps save a file with no
# shape. The deck's slide and the workbook's drawing part hold 48 DrawingML
# shapes of the examples' presets, fills, lines, line ends, flips and text
# box, LibreOffice's ODP and ODS the same geometry; openpyxl opens the
# workbook; 48 undo steps give the sources' shapes back
# (tests/interop/shape_panel_libreoffice.py).
# Exits 77 (skipped) without soffice, lxml, python-docx or openpyxl.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "shapes" || { echo "SKIP: kelmo view has no shapes panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml, docx, openpyxl' 2>/dev/null || { echo "SKIP: python3-lxml, -docx or -openpyxl is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$here/shape_panel_libreoffice.py" "$KELMO" "$WORK"
