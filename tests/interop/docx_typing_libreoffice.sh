#!/bin/sh
# Typing through the layout state on corpus DOCX files
# (docx_typing_libreoffice.py): the layout the quick relayouts leave
# against the saved file's, the saved paragraphs against python-docx, and
# (reported) LibreOffice's pages. Two scripts a file here; the issue's 25
# are run by hand with "docx_typing_libreoffice.py KELMO WORK 20 25".
# Exits 77 (skipped) without soffice, poppler's pdfinfo and pdftotext,
# python-docx, lxml or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 \
  || { echo "SKIP: poppler-utils (pdfinfo, pdftotext) is missing"; exit 77; }
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_typing_libreoffice.py" "$KELMO" "$WORK" 20 2
