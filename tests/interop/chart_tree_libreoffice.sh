#!/bin/sh
# The chart tree on a second producer: the corpus's chart-bearing XLS files
# are saved as XLSX by LibreOffice, and on its chart parts
# `kelmo dump FILE charts` must equal the lxml walk of the chart tables
# (readers/chart_tree_lxml.py). One soffice converts them all.
# Exits 77 (skipped) without soffice, olefile or lxml.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c 'import lxml, olefile' 2>/dev/null || { echo "SKIP: python3-lxml or python3-olefile is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../readers" && pwd):$(cd "$(dirname "$0")" && pwd)"
exec "$PY" "$(dirname "$0")/chart_tree_libreoffice.py"
