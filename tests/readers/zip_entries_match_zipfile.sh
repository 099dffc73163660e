#!/bin/sh
# Entry names and bytes of every corpus DOCX/XLSX/PPTX, as our ZIP reader
# gives them, equal those Python's zipfile reads.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is absent"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: the corpus is absent"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
if ! KELMO_ZIP_INTEROP_DIR="$OUT" "$KELMO_BINARY_DIR/tests/BaseTests" --gtest_filter='ZipCorpus.EveryPackageReadsAndEveryEntryExtracts' >"$OUT/log" 2>&1; then
    cat "$OUT/log"
    exit 1
fi
"$PY" "$KELMO_TEST_SOURCE_DIR/readers/zip_compare.py" entries "$KELMO_SHARED_DIR/corpus" "$OUT"
