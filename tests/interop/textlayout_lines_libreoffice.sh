#!/bin/sh
# Line breaks of the text layer's frames against LibreOffice's on DOCX files
# made at test time from corpus paragraphs, one per page, in four faces at
# seven sizes (see textlayout_lines_libreoffice.py). One soffice converts
# them all to PDF under the project's font configuration. Exits 77 (skipped)
# without soffice, pdftotext, python-docx or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext (poppler-utils) is missing"; exit 77; }
PROBE="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_text_probe"
[ -x "$PROBE" ] || { echo "SKIP: $PROBE is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="$HERE/../../resources/fonts/fonts.conf"
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/textlayout_lines_libreoffice.py" "$PROBE" "$CORPUS" "$WORK" "${KELMO_BINARY_DIR:-$WORK}"
