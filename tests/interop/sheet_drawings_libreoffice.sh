#!/bin/sh
# New pictures and preset shapes of kelmo edit (insert-picture, insert-shape)
# in XLSX workbooks, opened by LibreOffice through UNO and read by openpyxl
# (sheet_drawings_libreoffice.py): the draw page holds each graphic at its
# size within 1 % and each shape with its preset geometry; openpyxl reads
# the pictures at their cells. Exits 77 (skipped) without soffice,
# python3-uno, openpyxl or PIL.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available --uno
"$PY" -c 'import openpyxl, PIL' 2>/dev/null || { echo "SKIP: python3-openpyxl or python3-pil is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -d "$CORPUS" ] || { echo "SKIP: the corpus (KELMO_SHARED_DIR) is needed"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
status=0
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/sheet_drawings_libreoffice.py" "$KELMO" "$CORPUS" "$WORK" || status=$?
exit "$status"
