#!/bin/sh
# The first page's words of every corpus DOCX and DOC the document editor
# opens, as its page view draws them, against LibreOffice's PDF of the same
# page (document_screen_words_libreoffice.py).
# Exits 77 (skipped) without soffice, poppler, lxml or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftotext) is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus/MANIFEST.tsv" ] \
  || { echo "SKIP: the corpus (KELMO_SHARED_DIR/corpus) is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/document_screen_words_libreoffice.py" "$KELMO" "$WORK"
