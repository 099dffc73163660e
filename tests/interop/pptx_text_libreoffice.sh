#!/bin/sh
# kelmo text over the corpus's presentations against what LibreOffice prints
# of them (soffice --convert-to pdf, then pdftotext page by page). Exits 77
# (skipped) when either program is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "SKIP: python3-lxml or python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_text_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
