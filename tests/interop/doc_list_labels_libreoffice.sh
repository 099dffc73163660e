#!/bin/sh
# List operations of kelmo edit saved to DOC files, their labels read by
# LibreOffice against kelmo text --labels (doc_list_labels_libreoffice.py).
# Exits 77 (skipped) without soffice or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}"
WORK="${TMPDIR:-/tmp}/kelmo-doc-list-labels.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_list_labels_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
