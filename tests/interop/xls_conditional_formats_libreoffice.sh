#!/bin/sh
# The conditional formats of the corpus workbooks as our record classes
# read them against LibreOffice's XLSX export read with openpyxl (see the
# .py). Exits 77 (skipped) without them.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}"
exec "$PY" "$HERE/xls_conditional_formats_libreoffice.py"
