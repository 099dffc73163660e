#!/bin/sh
# The diagram and theme outlines of `kelmo dump FILE dml`, and the diagram
# shapes' 3-D scenes of `dump shapes`, on a second producer: the corpus
# decks with diagrams and some workbooks and documents with themes are
# saved again by LibreOffice, and on its output kelmo must equal lxml's
# reading (readers/diagrams_themes_lxml.py). One soffice per format.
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
exec "$PY" "$(dirname "$0")/diagrams_themes_libreoffice.py"
