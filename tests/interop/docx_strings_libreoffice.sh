#!/bin/sh
# Page-number fields and fonts of the laid-out strings against LibreOffice
# (docx_strings_libreoffice.py): header and footer numbers against the PDF's
# margin words, and each page's faces against pdffonts.
# Exits 77 (skipped) without soffice, poppler's pdftotext and pdffonts,
# python-docx, lxml or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdffonts >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 \
  || { echo "SKIP: poppler-utils (pdffonts, pdftotext) is missing"; exit 77; }
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_strings_libreoffice.py" "$KELMO" "$WORK"
