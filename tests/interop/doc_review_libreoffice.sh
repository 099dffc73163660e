#!/bin/sh
# Every tracked change of a DOC accepted or rejected by kelmo edit and
# saved, read by kelmo, LibreOffice and antiword (doc_review_libreoffice.py).
# Exits 77 (skipped) without soffice, lxml, antiword or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
command -v antiword >/dev/null 2>&1 || { echo "SKIP: antiword is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}"
WORK="${TMPDIR:-/tmp}/kelmo-doc-review.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_review_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" --rest
