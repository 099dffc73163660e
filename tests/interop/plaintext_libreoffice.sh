#!/bin/sh
# Plain text between kelmo and LibreOffice: LibreOffice's text exports of
# corpus DOC and DOCX files (UTF-8 with its mark and LF, UTF-16LE with CR LF,
# Windows-1252 with CR) read in kelmo as Python decodes them; what kelmo
# writes (8-bit, UTF-16LE, UTF-8 as read) reads in LibreOffice as the same
# lines; LibreOffice's text of kelmo's DOCX of a text is its paragraphs (see
# plaintext_libreoffice.py). Exits 77 (skipped) without soffice or the corpus.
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
PYTHONDONTWRITEBYTECODE=1 "$PY" "$HERE/plaintext_libreoffice.py" "$KELMO" "$CORPUS" "$WORK"
