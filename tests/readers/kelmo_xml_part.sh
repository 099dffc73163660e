#!/bin/sh
# kelmo xml PACKAGE PART writes the same tree as kelmo xml on that part taken
# out of the package by Python's zipfile.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
PKG="$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx"
[ -f "$PKG" ] || { echo "skipped: corpus is missing"; exit 77; }
TMP=$(mktemp -d) || exit 1
trap 'rm -rf "$TMP"' EXIT
for part in word/document.xml '[Content_Types].xml' word/styles.xml; do
  "$PY" -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' "$PKG" "$part" > "$TMP/part.xml" || exit 1
  "$KELMO" xml "$TMP/part.xml" > "$TMP/a" || exit 1
  "$KELMO" xml "$PKG" "$part" > "$TMP/b" || exit 1
  cmp -s "$TMP/a" "$TMP/b" || { echo "FAIL: $part differs"; exit 1; }
  [ -s "$TMP/b" ] || { echo "FAIL: $part empty"; exit 1; }
done
if "$KELMO" xml "$PKG" no/such/part.xml > /dev/null 2>&1; then echo "FAIL: a missing part succeeded"; exit 1; fi
echo ok
