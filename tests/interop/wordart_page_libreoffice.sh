#!/bin/sh
# A text effect drawn across a page (a header's diagonal word-art) against
# LibreOffice's page at 72 dpi (wordart_page_libreoffice.py). Exits 77
# (skipped) without soffice, poppler, PIL, numpy or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftoppm) is missing"; exit 77; }
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftotext) is missing"; exit 77; }
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus"
[ -f "$CORPUS/poi/document/watermark.doc" ] || { echo "SKIP: the corpus (KELMO_SHARED_DIR/corpus) is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/wordart_page_libreoffice.py" "$KELMO" "$WORK" "$CORPUS/poi/document/watermark.doc"
