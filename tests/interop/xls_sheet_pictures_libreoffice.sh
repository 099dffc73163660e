#!/bin/sh
# Pictures on XLS sheets drawn and printed against LibreOffice (see the
# .py). Exits 77 (skipped) without LibreOffice, openpyxl or PIL.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
export FONTCONFIG_FILE="$HERE/../../resources/fonts/fonts.conf"
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}"
exec "$PY" "$HERE/xls_sheet_pictures_libreoffice.py"
