#!/bin/sh
# Fill panel picks on the fill fixture's DOCX shapes (headless kelmo view
# --panel fill) converted to ODT by LibreOffice: lxml reads the shape's
# graphic style with draw:fill="solid" and draw:fill-color the picked shade,
# and draw:fill="none" for "No Fill" (tests/interop/fill_panel_libreoffice.py).
# Exits 77 (skipped) without soffice or lxml.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "fill-color" || { echo "SKIP: kelmo view has no fill panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$here/fill_panel_libreoffice.py" "$KELMO" "$WORK"
