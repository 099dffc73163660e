#!/bin/sh
# Floating pictures of generated documents and of the corpus placed by the
# page records against LibreOffice's PDF (docx_floating_libreoffice.py),
# under the project's font configuration. Exits 77 (skipped) without
# soffice, poppler's pdftohtml, python-docx, lxml or PIL.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftohtml >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftohtml) is missing"; exit 77; }
"$PY" -c 'import docx, lxml, PIL' 2>/dev/null || { echo "SKIP: python3-docx, python3-lxml or python3-pil is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_floating_libreoffice.py" "$KELMO" "$WORK"
