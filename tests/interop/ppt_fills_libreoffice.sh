#!/bin/sh
# Gradient, pattern and connector edits of a PPT deck's model as LibreOffice
# reads them (its PPTX conversion, read with lxml; pictures it makes of a
# fill read with PIL). Exits 77 (skipped) when LibreOffice, lxml or PIL is
# missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml, PIL' 2>/dev/null || { echo "SKIP: python3-lxml or python3-pil is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_fills_libreoffice.py"
