#!/bin/sh
# kelmo decrypt of the corpus's protected PPT decks read by LibreOffice,
# which cannot open protected decks, and catppt. Exits 77 (skipped) when
# LibreOffice, catppt, lxml, olefile or cryptography is missing.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
command -v catppt >/dev/null 2>&1 || { echo "SKIP: catppt (catdoc) is not installed"; exit 77; }
"$PY" -c 'import lxml, olefile, cryptography' 2>/dev/null || { echo "SKIP: python3-lxml, python3-olefile or python3-cryptography is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ppt_decrypt_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
