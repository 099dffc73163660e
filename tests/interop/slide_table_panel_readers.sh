#!/bin/sh
# The table panel on decks (headless kelmo view --panel tables): on a corpus
# PPTX the first pick inserts a 4 x 4 table frame in the style's look, two
# cells are typed, each of the 24 styles is then picked in turn on that
# table and the deck saved after each; lxml reads one new a:tbl with its
# grid, texts, the cells' fills by row kind (header row, header column,
# alternating body, footer), borders and the header row's bold FFFFFF runs;
# LibreOffice's ODP conversion holds the table's rows, cells, texts and
# fills; Control+Z for every step saves the source's parts byte for byte.
# A corpus table (bound with object N) restyled keeps its texts and its
# style id; a PPT deck refuses with a message
# (tests/interop/slide_table_panel_readers.py).
# Exits 77 (skipped) without soffice or lxml.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "tables" || { echo "SKIP: kelmo view has no tables panel"; exit 77; }
[ -d "${KELMO_SHARED_DIR:-/nonexistent}/corpus" ] || { echo "SKIP: no shared corpus (KELMO_SHARED_DIR)"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$here/slide_table_panel_readers.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus"
