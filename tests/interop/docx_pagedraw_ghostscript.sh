#!/bin/sh
# Our PDFs rendered by Ghostscript and pdftoppm against our own page images,
# checked by qpdf and pdffonts (docx_pagedraw_ghostscript.py). Exits 77
# (skipped) without ghostscript, qpdf, poppler, fontconfig's fc-list,
# python-docx, lxml, PIL or numpy.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
command -v gs >/dev/null 2>&1 || { echo "SKIP: ghostscript (gs) is missing"; exit 77; }
command -v qpdf >/dev/null 2>&1 || { echo "SKIP: qpdf is missing"; exit 77; }
command -v fc-list >/dev/null 2>&1 || { echo "SKIP: fontconfig (fc-list) is missing"; exit 77; }
for tool in pdftoppm pdffonts; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DIFFS="${KELMO_BINARY_DIR:-build/test}/interop-pagedraw-ghostscript-diffs"
export PYTHONDONTWRITEBYTECODE=1
# fc-list reads the configuration named here too: an absolute path.
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/docx_pagedraw_ghostscript.py" "$KELMO" "$WORK" "$DIFFS"
