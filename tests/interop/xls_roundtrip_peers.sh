#!/bin/sh
# XLS workbooks saved through the record-level workbook against LibreOffice
# and gnumeric's ssconvert (xls_roundtrip_peers.py): the per-sheet CSV of
# FILE and of the saved OUT equal, and the sheet edits read back with their
# 3-D references naming the same sheets. Exits 77 (skipped) without soffice,
# openpyxl or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import openpyxl, olefile, xlrd' 2>/dev/null || { echo "SKIP: python3-openpyxl, -olefile or -xlrd is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
SHEETS="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_xls_sheets"
[ -x "$SHEETS" ] || { echo "SKIP: $SHEETS is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/xls_roundtrip_peers.py" "$KELMO" "$SHEETS" "$CORPUS" "$WORK"
