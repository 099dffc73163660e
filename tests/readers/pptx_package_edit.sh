#!/bin/sh
# The corpus's presentations with a slide added (layout placeholders and a
# notes slide), the first moved to the end and one deleted, as the PPTX
# tests write them, read by zipfile and lxml: unique entries, a content type
# for every part, every internal relationship target present, every slide
# id entry naming a slide relationship, ids unique and in range, the slides
# in the expected order with their source text (pptx_package_edit.py).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
TESTS="$KELMO_BINARY_DIR/tests/PPTXTests"
[ -x "$TESTS" ] || { echo "skipped: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
if ! KELMO_PPTX_EDIT_OUT="$OUT" "$TESTS" --gtest_filter='PPTXEditCorpus.AddMoveDeleteReadBackInOrder' >"$OUT/log" 2>&1; then
    cat "$OUT/log"
    exit 1
fi
rm -f "$OUT/log"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/pptx_package_edit.py" "$OUT" "$KELMO_SHARED_DIR/corpus"
