#!/bin/sh
# Floating shapes copied by kelmo edit float-copy, in DOCX and DOC, as
# LibreOffice reads them: the copy shows its source's fill, line and text
# (docx_shape_copy_libreoffice.py). Exits 77 (skipped) without soffice or
# lxml.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$HERE/docx_shape_copy_libreoffice.py" "$KELMO" "$WORK"
