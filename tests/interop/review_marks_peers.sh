#!/bin/sh
# Review and misspelling marks of kelmo convert --screen against the files'
# own changes (lxml), pdftotext's word boxes, hunspell's word list and two
# rasterisers of our PDF (review_marks_peers.py). Exits 77 (skipped)
# without poppler-utils, Ghostscript, hunspell, python-docx, lxml, PIL or
# numpy.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
for tool in pdftotext pdftoppm gs hunspell; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/review_marks_peers.py" "$KELMO" "$WORK"
