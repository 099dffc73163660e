#!/bin/sh
# The typed DrawingML dump on a second producer: corpus presentations,
# workbooks and documents with drawings are saved again by LibreOffice in
# their own format, and on its output `kelmo dump FILE dml` must equal
# lxml's reading from the element tables (readers/dml_elements_lxml.py),
# also with every DrawingML part rewritten under other prefixes, where
# `dump shapes` must not change either. One soffice converts each format.
# Exits 77 (skipped) without soffice or lxml.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "SKIP: python3-lxml or python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../readers" && pwd):$(cd "$(dirname "$0")" && pwd)"
exec "$PY" "$(dirname "$0")/dml_elements_libreoffice.py"
