#!/bin/sh
# The slide dressed on the presentation screen (headless, the objects
# gtest's TheDressedSlideForThePeers: an ellipse filled and lined from the
# Format button's panel, a 2,000 x 1,500 picture
# restacked behind it, a blue background on slide 2 of a PPTX and a PPT of
# the corpus), its saved files read by lxml, PIL and olefile and by
# LibreOffice's PPTX conversion (slide_objects_peers.py). Exits 77 (skipped)
# without soffice, python3-lxml, python3-pil, python3-olefile, the test
# program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c "import lxml, PIL, olefile" 2>/dev/null || { echo "SKIP: python3-lxml, python3-pil or python3-olefile is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PresentationEditorTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
KELMO_SLIDE_OBJECTS_OUT="$OUT" "$TESTS" --gtest_filter='Decks/SlideObjects.TheDressedSlideForThePeers/pad_*' \
    --gtest_brief=1 >"$OUT/gtest.log" 2>&1 || { cat "$OUT/gtest.log"; exit 1; }
status=0
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/slide_objects_peers.py" "$OUT" || status=$?
exit $status
