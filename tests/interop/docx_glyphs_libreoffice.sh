#!/bin/sh
# The glyph counter check of tests/readers/docx_glyphs_lxml.sh on DOCX files
# LibreOffice makes from the corpus's DOC files at test time: kelmo dump
# FILE glyphs agrees with the xml.etree counter, and with python-docx's
# paragraph.text where python-docx sees the runs. One soffice converts every
# DOC file (doc_to_docx.py). Exits 77 (skipped) without soffice, python-docx
# or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or python3-lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
"$PY" "$HERE/doc_to_docx.py" "$CORPUS" "$WORK/out"
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/../readers/docx_glyphs_lxml.py" "$KELMO" "$CORPUS" "$WORK/out"
