#!/bin/sh
# "Page X of Y" footers (PAGE and NUMPAGES fields whose stored results are
# 1) of generated DOCX files, drawn by kelmo and by LibreOffice
# (page_count_fields_libreoffice.py). Exits 77 (skipped) without soffice,
# python-docx or pdftotext.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/page_count_fields_libreoffice.py" "$KELMO" "$WORK"
