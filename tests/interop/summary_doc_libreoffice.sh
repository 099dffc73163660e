#!/bin/sh
# LibreOffice reads the summary properties the engine writes into a DOC
# (see summary_doc_libreoffice.py). Exits 77 (skipped) without soffice, the
# codecs tool or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
TOOL="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_officebinary_codecs"
[ -x "$TOOL" ] || { echo "SKIP: $TOOL is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/summary_doc_libreoffice.py" "$TOOL" "$CORPUS" "$WORK"
