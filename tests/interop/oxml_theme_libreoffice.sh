#!/bin/sh
# A corpus workbook with its theme swapped for our default theme opens in
# LibreOffice and gives the same CSV as the source, and LibreOffice's own
# re-save of it (theme read and written back) opens in openpyxl.
# Exits 77 (skipped) without soffice.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
tool="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_default_theme"
[ -x "$tool" ] || { echo "SKIP: $tool is not built"; exit 77; }
source="${KELMO_SHARED_DIR:-}/corpus/poi/openxml4j/sample.xlsx"
[ -f "$source" ] || { echo "SKIP: the corpus workbook $source is missing"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package swaps the theme: the workbook is opened, its first theme part
# given our default theme's tree, and saved.
"$tool" --swap "$source" "$work/swapped.xlsx"
cp "$source" "$work/source.xlsx"
"$PY" "$HERE/libreoffice.py" convert --to csv --outdir "$work/csv" "$work/source.xlsx" "$work/swapped.xlsx"
cmp -s "$work/csv/source.csv" "$work/csv/swapped.csv" || { echo "FAIL: the CSV differs with our theme"; exit 1; }
"$PY" "$HERE/libreoffice.py" convert --to xlsx --outdir "$work/resaved" "$work/swapped.xlsx"
"$PY" - "$work/resaved/swapped.xlsx" "$work/csv/source.csv" <<'PYEOF'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
cells = sum(1 for line in open(sys.argv[2], encoding="utf-8", errors="replace") for _ in line.split(","))
print("compared %d CSV fields of %s with our theme; the re-save opens in openpyxl (%d sheets)"
      % (cells, sys.argv[1].rsplit("/", 1)[-1], len(book.sheetnames)))
sys.exit(0 if cells else 1)
PYEOF
