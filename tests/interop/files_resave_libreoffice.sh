#!/bin/sh
# Files saved back through the app's file entry (kelmo container resave)
# read by LibreOffice as it reads the originals: the text of word-processing
# files, the first sheet's CSV of workbooks, the page count of presentations
# printed to PDF (files_resave_libreoffice.py). Exits 77 (skipped) without
# soffice, pdfinfo or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v pdfinfo >/dev/null 2>&1 || { echo "SKIP: pdfinfo (poppler-utils) is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  WORK="${TMPDIR:-/tmp}/kelmo-files-resave-lo.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/files_resave_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
