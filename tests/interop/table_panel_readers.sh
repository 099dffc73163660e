#!/bin/sh
# The table panel on a 4 x 4 table (python-docx writes it; headless kelmo
# view --panel tables): each of the 24 styles picked in turn with the caret
# in the table, the file saved after each; python-docx reads every cell's
# w:shd/@w:fill by row kind (header row, header column, alternating body,
# footer) as the style's colours, the header row's runs bold and FFFFFF,
# and the rows and texts unchanged (tests/interop/table_panel_readers.py).
# Exits 77 (skipped) without python-docx.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "|tables" || { echo "SKIP: kelmo view has no tables panel"; exit 77; }
PY=/usr/bin/python3
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$here/table_panel_readers.py" "$KELMO" "$WORK"
