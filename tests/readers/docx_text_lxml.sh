#!/bin/sh
# kelmo text --json of every DOCX in the corpus (protected ones with their
# password) equals an lxml reading of the main part to the same rules: the
# body's paragraphs (through block content controls) with their runs'
# text, no deleted text and no field instructions, and the body's tables
# laid out on their grid as python-docx lays them out. A file lxml cannot
# read either opens or fails with one line and status 1; the open rate is
# printed.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml, msoffcrypto' 2>/dev/null || { echo "skipped: python3-lxml or msoffcrypto is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/docx_text_lxml.py" "$KELMO" "$KELMO_SHARED_DIR/corpus"
