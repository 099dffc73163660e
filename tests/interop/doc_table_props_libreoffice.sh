#!/bin/sh
# Row and cell property operations of kelmo edit saved to DOC files with a
# table, read by LibreOffice, against the same operations through the DOCX
# path (doc_table_props_libreoffice.py). Exits
# 77 (skipped) without soffice, lxml or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}"
WORK="${TMPDIR:-/tmp}/kelmo-doc-table-props.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_table_props_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" --rest
