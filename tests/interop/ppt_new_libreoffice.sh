#!/bin/sh
# kelmo edit --new ppt: the new deck's records walked with olefile and its
# reading by LibreOffice through its PPTX conversion. Exits 77 (skipped)
# when LibreOffice, lxml or olefile is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, olefile' 2>/dev/null || { echo "SKIP: python3-lxml or python3-olefile is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_new_libreoffice.py" "$KELMO"
