#!/bin/sh
# A deck LibreOffice writes as PPT (from a corpus PPTX) drawn by kelmo as
# PDF: every slide shows the words LibreOffice's own PDF of that PPT shows.
# Exits 77 (skipped) when LibreOffice or pdftotext is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_real_decks_libreoffice.py"
