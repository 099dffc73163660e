#!/bin/sh
# New DOC files from word-processing documents: every plain corpus DOCX
# converted by kelmo convert X.docx OUT.doc, and new documents made by
# kelmo edit --new doc, read by kelmo, LibreOffice, python-docx and
# antiword (doc_new_libreoffice.py). Exits 77 (skipped) without soffice
# with python3-uno, lxml, python-docx, antiword or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, docx' 2>/dev/null || { echo "SKIP: python3-lxml or python3-docx is missing"; exit 77; }
command -v antiword >/dev/null 2>&1 || { echo "SKIP: antiword is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  WORK="${TMPDIR:-/tmp}/kelmo-doc-new.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_new_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
