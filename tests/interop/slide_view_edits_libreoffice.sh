#!/bin/sh
# A slide view's edits read back by others: FramesTests' SlideViewEdits
# inserts, on slide 2 of a PPTX and of a PPT of the corpus shown in a
# harness window, a rectangle, a right-angled triangle, a heptagon, an
# ellipse, a callout and a picture from templates and a 2,000 x 1,000
# picture, deletes one object and saves; lxml reads our PPTX and
# LibreOffice's PPTX of both saves against its PPTX of the originals
# (slide_view_edits_libreoffice.py). Exits 77 (skipped) without soffice,
# python3-lxml, the test program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/FramesTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
KELMO_SLIDE_EDITS_OUT="$OUT" "$TESTS" --gtest_filter='Decks/SlideViewEdits.*' --gtest_brief=1 \
    >"$OUT/gtest.log" 2>&1 || { cat "$OUT/gtest.log"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/slide_view_edits_libreoffice.py" "$OUT" \
    "$CORPUS/generated/gen-pptx-lo-shapes.pptx" "$CORPUS/generated/gen-pptx-lo.ppt"
