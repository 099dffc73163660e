#!/bin/sh
# New packages open in LibreOffice without repair: kelmo edit --new docx
# (A4 and Letter) and kelmo convert --fresh of the corpus's plain DOCX
# files convert to text holding kelmo's text of the source, and to PDF; a
# LibreOffice DOCX-to-DOCX re-save of each keeps the text (see
# docx_fresh_libreoffice.py). Exits 77 (skipped) without soffice or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/docx_fresh_libreoffice.py" "$KELMO" "$CORPUS" "$WORK"
