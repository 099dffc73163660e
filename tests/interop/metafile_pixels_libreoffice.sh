#!/bin/sh
# Every corpus metafile drawn whole against LibreOffice (see
# the .py). Exits 77 (skipped) without it.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
export FONTCONFIG_FILE="$HERE/../../resources/fonts/fonts.conf"
export PYTHONDONTWRITEBYTECODE=1
# Each line reaches CTest's log even when its timeout stops the check.
export PYTHONUNBUFFERED=1
export PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}"
exec "$PY" "$HERE/metafile_pixels_libreoffice.py"
