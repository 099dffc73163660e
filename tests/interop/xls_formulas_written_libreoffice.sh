#!/bin/sh
# Formula cells of corpus XLS workbooks typed in again are stored as
# tokens (or refused with their reason, nothing written), read back with
# the same text by us and LibreOffice, and recompute to the same values in
# LibreOffice and gnumeric (xls_formulas_written_libreoffice.py). Exits 77
# (skipped) without soffice, openpyxl or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available >/dev/null || { "$PY" "$HERE/libreoffice.py" available; exit 77; }
"$PY" -c 'import openpyxl' 2>/dev/null || { echo "SKIP: python3-openpyxl is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1 PYTHONWARNINGS=ignore
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" "$PY" "$HERE/xls_formulas_written_libreoffice.py" "$KELMO" "$WORK" "$@"
