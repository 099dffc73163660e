#!/bin/sh
# Lists, page borders, column separators and drawing objects on our pages
# against LibreOffice's rendering of the same documents
# (docx_pageview_libreoffice.py):
# words, their positions and ink. Exits 77 (skipped) without soffice,
# poppler, python-docx, lxml, PIL or numpy.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
for tool in pdfinfo pdftotext pdftoppm pdffonts qpdf; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool (poppler-utils or qpdf) is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DIFFS="${KELMO_BINARY_DIR:-build/test}/interop-pageview-diffs"
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_pageview_libreoffice.py" "$KELMO" "$WORK" "$DIFFS"
