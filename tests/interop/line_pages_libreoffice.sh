#!/bin/sh
# The outlines and arrowheads the line pages save on a corpus deck
# (ControlsTests' LinePagesOnDeck case saves one file a step) as LibreOffice
# reads them: each saved PPTX converted to ODP, the changed object's
# graphic style has the width (svg:stroke-width), the stroke kind
# (draw:stroke dash or solid, none while off), the colour (svg:stroke-color)
# and the markers at the ends the arrowheads were picked for. Exits 77
# (skipped) without soffice, lxml, the built tests or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/ControlsTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

"$TESTS" --gtest_brief=1 --gtest_filter=LinePagesOnDeck.EachChangeIsOneStepUndoneAndTheSavedLineReadsIt >/dev/null
DECKS="${KELMO_BINARY_DIR:-build/test}/line-pages"
[ -f "$DECKS/steps.txt" ] || { echo "FAIL: the line page test wrote no steps"; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$PY" "$HERE/libreoffice.py" convert --to odp --outdir "$WORK" \
  "$DECKS/source.pptx" "$DECKS/width.pptx" "$DECKS/dash.pptx" "$DECKS/colour.pptx" "$DECKS/off.pptx" \
  "$DECKS/arrows.pptx" >/dev/null
"$PY" "$HERE/line_pages_libreoffice.py" "$DECKS" "$WORK"
