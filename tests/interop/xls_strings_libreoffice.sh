#!/bin/sh
# Shared-string stress workbooks written at test time by LibreOffice (1,023,
# 1,024 and 2,000 unique strings, 10,000 to 40,000-character strings mixing
# Latin-1 and CJK, rich text), saved through the record-level workbook and
# read back by xlrd and the record walker (xls_strings_libreoffice.py).
# Exits 77 (skipped) without soffice with python3-uno, xlrd or olefile.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import olefile, xlrd' 2>/dev/null || { echo "SKIP: python3-olefile or python3-xlrd is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_strings_libreoffice.py" "$KELMO" "$WORK"
