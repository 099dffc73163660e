#!/bin/sh
# Drawings of the corpus's DOCX documents edited in place read back, through
# lxml, with the values we set, and the packages still open in python-docx
# with the same body text and every other part unchanged. The drawings are
# found by an offset count of our own here, independent of the engine's.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
"$PY" -c "import docx" 2>/dev/null || { echo "skipped: python3-docx is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
TESTS="$KELMO_BINARY_DIR/tests/OfficeDocumentTests"
[ -x "$TESTS" ] || { echo "skipped: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
mkdir "$OUT/edited"
"$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_floating_edit.py" targets "$KELMO_SHARED_DIR/corpus" "$OUT/targets.tsv"
if ! KELMO_DOCX_EDIT_TARGETS="$OUT/targets.tsv" KELMO_DOCX_EDIT_OUT="$OUT/edited" "$TESTS" \
        --gtest_filter='DOCXFloatingEditCorpus.EditedDrawingsOfRealDocumentsReadBack' >"$OUT/log" 2>&1; then
    cat "$OUT/log"
    exit 1
fi
exec "$PY" "$KELMO_TEST_SOURCE_DIR/readers/docx_floating_edit.py" check "$KELMO_SHARED_DIR/corpus" "$OUT/targets.tsv" "$OUT/edited"
