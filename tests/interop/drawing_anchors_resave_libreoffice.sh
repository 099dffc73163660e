#!/bin/sh
# Drawing anchors of LibreOffice's re-saves of the corpus workbooks and
# documents against the originals', object by object (see the .py).
# Exits 77 (skipped) without soffice or lxml.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(cd "$(dirname "$0")/../readers" && pwd):$(cd "$(dirname "$0")" && pwd)"
exec "$PY" "$(dirname "$0")/drawing_anchors_resave_libreoffice.py"
