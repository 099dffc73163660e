#!/bin/sh
# The text of DOCX text boxes as kelmo convert draws it against LibreOffice's
# rendering of the same documents (docx_shapetext_libreoffice.py): words,
# their positions and, for turned boxes, ink. Exits 77 (skipped) without
# soffice, poppler, python-docx, lxml, PIL or numpy.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
for tool in pdftotext pdftoppm; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_shapetext_libreoffice.py" "$KELMO" "$WORK"
