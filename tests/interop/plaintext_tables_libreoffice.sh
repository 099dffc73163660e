#!/bin/sh
# Plain-text tables against LibreOffice: the table checks of tests/readers
# (plaintext_tables_python.py, plaintext_table_styles_python.py) over the
# DOCX files LibreOffice makes from the corpus's DOC files (one soffice,
# doc_to_docx.py), keeping the DOCX files kelmo writes; then one soffice
# each reads those to text and to ODT (plaintext_tables_libreoffice.py).
# Exits 77 (skipped) without soffice, python-docx, lxml or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
export KELMO
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$HERE/doc_to_docx.py" "$CORPUS" "$WORK/out"
status=0
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/../readers/plaintext_tables_python.py" "$WORK/out" "$WORK/kept" || status=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/../readers/plaintext_table_styles_python.py" "$WORK/out" "$WORK/kept" || status=1
"$PY" "$HERE/plaintext_tables_libreoffice.py" "$WORK/kept" || status=1
exit $status
