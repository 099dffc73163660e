#!/bin/sh
# Every DOC file (nFib 0x00C1 or later) of the corpus edited with text operations and saved by kelmo edit
# and its original, converted to DOCX by LibreOffice: the same reading of
# both (doc_edit_libreoffice.py). Exits 77 (skipped) without soffice with
# python3-uno, lxml, msoffcrypto-tool or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "SKIP: python3-lxml or python3-msoffcrypto-tool is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  WORK="${TMPDIR:-/tmp}/kelmo-doc-edit.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/doc_edit_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
