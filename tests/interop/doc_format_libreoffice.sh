#!/bin/sh
# The word-processing operations of kelmo edit (formatting, tables, review)
# saved to DOC files of three producers and a new one, read by LibreOffice,
# against the same operations through the DOCX path, in one case table
# (doc_edit_headline_libreoffice.py). Exits
# 77 (skipped) without soffice, lxml, python-docx or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}"
WORK="${TMPDIR:-/tmp}/kelmo-doc-format.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_edit_headline_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
