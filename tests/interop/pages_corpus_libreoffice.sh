#!/bin/sh
# Our pages of every corpus DOCX and DOC against LibreOffice's PDF of the
# same file (pages_corpus_libreoffice.py): words on their page within 10
# pt, page counts, text lines drawn over each other, time per page.
# Exits 77 (skipped) without soffice, poppler, lxml, PIL, numpy or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
for tool in pdfinfo pdftotext pdftoppm pdftohtml pdfimages; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus/MANIFEST.tsv" ] \
  || { echo "SKIP: the corpus (KELMO_SHARED_DIR/corpus) is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DIFFS="${KELMO_BINARY_DIR:-build/test}/interop-pages-corpus-diffs"
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/pages_corpus_libreoffice.py" "$KELMO" "$WORK" "$DIFFS"
