#!/bin/sh
# Our compound-file reader against olefile on every corpus compound file, and
# olefile (strict) and xlrd on files we wrote; small fixtures of the reader's
# faults against olefile and through kelmo info/extract. Exits 77 when a
# reader or the corpus is missing.
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 not found"; exit 77; }
"$PY" -c 'import olefile' 2>/dev/null || { echo "skipped: python3-olefile not installed"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "skipped: corpus not found at $CORPUS"; exit 77; }
TESTS="${KELMO_BINARY_DIR:?}/tests/BaseTests"
[ -x "$TESTS" ] || { echo "BaseTests not built at $TESTS"; exit 1; }
HERE=$(dirname "$0")
OUT=$(mktemp -d "${TMPDIR:-/tmp}/kelmo-cfb-XXXXXX")
trap 'rm -rf "$OUT"' EXIT INT TERM
KELMO_CFB_EXPORT_DIR="$OUT" "$TESTS" --gtest_filter='CompoundFileCorpus.ExportForIndependentReaders' >"$OUT/export.log" 2>&1 || {
    cat "$OUT/export.log"; exit 1; }
[ -f "$OUT/listing.tsv" ] || { echo "export wrote nothing"; cat "$OUT/export.log"; exit 1; }
"$PY" "$HERE/cfb_olefile.py" "$CORPUS" "$OUT" "${KELMO:-}"
