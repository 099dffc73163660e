#!/bin/sh
# DrawingML tables on a second producer: the corpus presentations with
# tables are saved again by LibreOffice as PPTX, where `kelmo dump FILE dml`
# must equal lxml's reading of every table, and exported as ODP, where each
# cell's background colour in `kelmo dump FILE shapes` of the original deck
# must agree with the one LibreOffice gives the cell
# (dml_tables_libreoffice.py). Exits 77 (skipped) without soffice or lxml.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "SKIP: python3-lxml or python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../readers" && pwd):$(cd "$(dirname "$0")" && pwd)"
exec "$PY" "$(dirname "$0")/dml_tables_libreoffice.py"
