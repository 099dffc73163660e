#!/bin/sh
# The drawing check of tests/readers/docx_drawings_lxml.sh on DOCX files
# LibreOffice makes from the corpus's DOC files at test time (shapes come
# out as a wps choice with a VML fallback): dump shapes agrees with lxml and
# python-docx, and extract --pictures of gen-docx-lo.docx writes the media
# parts' bytes, among them the 64 x 48-pixel quadrants.png shown 2.0 x 1.5 cm.
# One soffice converts every DOC file (doc_to_docx.py); the same DOCX files
# serve the check of extract --pictures of the DOC files
# (doc_pictures_libreoffice.py) and that of their saves, whose files one
# more soffice converts (doc_drawings_save_libreoffice.py), and that of
# dump shapes of the DOC files (doc_shapes_libreoffice.py).
# Exits 77 (skipped) without soffice, python-docx or the corpus.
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
  "$PY" "$HERE/../readers/docx_drawings_lxml.py" "$KELMO" "$CORPUS" "$WORK/out"
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/doc_pictures_libreoffice.py" "$KELMO" "$CORPUS" "$WORK/out"
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/doc_drawings_save_libreoffice.py" "$KELMO" "$CORPUS" "$WORK/out"
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/doc_shapes_libreoffice.py" "$KELMO" "$CORPUS" "$WORK/out"
