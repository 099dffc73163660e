#!/bin/sh
# New charts of kelmo edit -e chart-insert drawn and re-saved by LibreOffice
# (chart_insert_libreoffice.py): the PDF shows their categories and series
# names, the re-save holds their values. Exits 77 (skipped) without soffice,
# pdftotext or lxml.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/chart_insert_libreoffice.py" "$KELMO" "$CORPUS" "$WORK"
