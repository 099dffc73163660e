#!/bin/sh
# Copies of every corpus XLSX formula by random offsets against openpyxl's
# Translator; the FormulaTranslateReader test of SpreadsheetTests compares
# ours with the cases the script writes and prints how many agree and how
# many differ for a known reason. Exits 77 (skipped) without the corpus,
# lxml or openpyxl.
set -eu
if [ -z "${KELMO_SHARED_DIR:-}" ] || [ ! -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ]; then
    echo "SKIP: the corpus (KELMO_SHARED_DIR) is not available"
    exit 77
fi
PY=/usr/bin/python3
if [ ! -x "$PY" ] || ! "$PY" -c 'import lxml, openpyxl.formula.translate' 2>/dev/null; then
    echo "SKIP: python3-lxml or python3-openpyxl is not installed"
    exit 77
fi
BIN="${KELMO_BINARY_DIR:?KELMO_BINARY_DIR not set}/tests/SpreadsheetTests"
[ -x "$BIN" ] || { echo "SpreadsheetTests is not built at $BIN"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/formula_translate_openpyxl.py" "$KELMO_SHARED_DIR/corpus" "$tmp/cases.txt"
if ! KELMO_FORMULA_TRANSLATE_CASES="$tmp/cases.txt" "$BIN" --gtest_filter='FormulaTranslateReader.*' >"$tmp/out" 2>&1 \
    || ! grep -q '^\[  PASSED  \] 1 test' "$tmp/out" || grep -q 'SKIPPED' "$tmp/out"; then
    cat "$tmp/out"
    exit 1
fi
grep '^translated' "$tmp/out"
