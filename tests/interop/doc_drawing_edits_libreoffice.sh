#!/bin/sh
# Drawing edits of corpus DOC files saved, then read by LibreOffice's DOCX
# export, antiword and kelmo (doc_drawing_edits_libreoffice.py).
# Exits 77 (skipped) without soffice, lxml or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  exec "$PY" "$(dirname "$0")/doc_drawing_edits_libreoffice.py" "$KELMO_SHARED_DIR/corpus"
