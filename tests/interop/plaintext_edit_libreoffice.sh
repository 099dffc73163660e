#!/bin/sh
# Edited plain text in LibreOffice: texts kelmo edits (typing, breaks,
# deletes across paragraphs, formatting) saved as text (8-bit, UTF-16LE, UTF-8)
# and as DOCX read in LibreOffice as kelmo's own paragraphs of the edited text
# (see plaintext_edit_libreoffice.py). Exits 77 (skipped) without soffice.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/plaintext_edit_libreoffice.py" "$KELMO" "$WORK"
