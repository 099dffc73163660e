#!/bin/sh
# The main story of kelmo dump FILE.doc glyphs equals LibreOffice's reading
# of every Word 97-2003 file of the corpus (doc_text_libreoffice.py), and
# the Word 6.0/95 files, the workbook named .doc, the protected file without
# a known password and the damaged fuzzed file fail as they should. One
# soffice converts every file. Exits 77 (skipped) without soffice,
# msoffcrypto-tool, lxml or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "SKIP: python3-lxml or python3-msoffcrypto-tool is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
PYTHONPATH="$HERE/../readers${PYTHONPATH:+:$PYTHONPATH}" \
  "$PY" "$HERE/doc_text_libreoffice.py" "$KELMO" "$CORPUS" "$WORK"
