#!/bin/sh
# Every corpus package re-zipped by us (each entry decompressed and created
# again) passes `unzip -t` and zipfile.testzip(), with the original entries.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is absent"; exit 77; }
command -v unzip >/dev/null 2>&1 || { echo "skipped: unzip is absent"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: the corpus is absent"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
if ! KELMO_ZIP_INTEROP_DIR="$OUT" "$KELMO_BINARY_DIR/tests/BaseTests" --gtest_filter='ZipCorpus.RecreatedPackagesReadBackEntryForEntry' >"$OUT/log" 2>&1; then
    cat "$OUT/log"
    exit 1
fi
failed=0
count=0
for archive in "$OUT"/rezip/*.zip; do
    count=$((count + 1))
    # unzip answers 1 for an archive without entries (the corpus has one).
    if ! unzip -tqq "$archive" >"$OUT/unzip.log" 2>&1 && ! grep -q "zipfile is empty" "$OUT/unzip.log"; then
        echo "unzip -t fails on $(grep "^${archive#"$OUT"/}	" "$OUT/rezip.tsv" | cut -f2):"
        cat "$OUT/unzip.log"
        failed=1
    fi
done
[ "$count" -gt 0 ] || { echo "no re-created packages"; exit 1; }
echo "$count re-created packages pass unzip -t"
"$PY" "$KELMO_TEST_SOURCE_DIR/readers/zip_compare.py" rezip "$KELMO_SHARED_DIR/corpus" "$OUT" || failed=1
exit $failed
