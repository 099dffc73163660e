#!/bin/sh
# Metafiles LibreOffice makes from SVGs, read and drawn (see the .py).
# Exits 77 (skipped) without LibreOffice.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}"
exec "$PY" "$HERE/wmf_fixtures_libreoffice.py"
