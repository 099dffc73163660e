#!/bin/sh
# Fill panel picks on corpus decks (PPTX and PPT: headless kelmo view
# --panel fill --object N) converted to ODP by LibreOffice: lxml reads the
# shape's graphic style with draw:fill="solid" and draw:fill-color the
# picked shade, draw:fill="none" for "No Fill", the other shapes as the
# source's; the colour screen's picks on B2:C3 of a corpus XLSX and XLS
# read through UNO: CellBackColor the shade there, the cells around as the
# source's; the fill panel's picks on sheet shapes read from corpus XLSX
# files through UNO (the draw page's FillStyle and FillColor the pick's, the
# other shapes as the source's) and LibreOffice's ODS (one graphic style's
# draw:fill and draw:fill-color changed, to the pick's)
# (tests/interop/fill_panel_deck_workbook_libreoffice.py). Exits
# 77 (skipped) without soffice, python3-uno, lxml or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available --uno >/dev/null || { "$PY" "$here/libreoffice.py" available --uno; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/poi/slideshow/prProps.pptx" ] \
    || { echo "SKIP: the corpus is not found (KELMO_SHARED_DIR)"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$here/fill_panel_deck_workbook_libreoffice.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus"
