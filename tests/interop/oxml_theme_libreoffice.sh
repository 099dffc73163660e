#!/bin/sh
# A corpus workbook with its theme swapped for our default theme opens in
# LibreOffice and gives the same CSV as the source, and LibreOffice's own
# re-save of it (theme read and written back) opens in openpyxl.
# Exits 77 (skipped) without soffice.
set -eu

command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice Calc) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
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
for name in source swapped; do
  soffice --headless -env:UserInstallation=file://$work/profile --convert-to csv --outdir "$work/$name" \
    "$work/$name.xlsx" >/dev/null 2>&1
  [ -s "$work/$name/$name.csv" ] || { echo "FAIL: LibreOffice did not convert $name.xlsx"; exit 1; }
done
cmp -s "$work/source/source.csv" "$work/swapped/swapped.csv" || { echo "FAIL: the CSV differs with our theme"; exit 1; }
soffice --headless -env:UserInstallation=file://$work/profile --convert-to xlsx --outdir "$work/resaved" \
  "$work/swapped.xlsx" >/dev/null 2>&1
[ -s "$work/resaved/swapped.xlsx" ] || { echo "FAIL: LibreOffice did not re-save the workbook"; exit 1; }
"$PY" - "$work/resaved/swapped.xlsx" <<'PYEOF'
import sys, openpyxl
openpyxl.load_workbook(sys.argv[1])
PYEOF
echo "ok: $source with our theme"
