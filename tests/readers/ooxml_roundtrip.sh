#!/bin/sh
# kelmo edit with no operation on every corpus DOCX, XLSX and PPTX, walked
# once: zipfile.testzip passes on the output; "[Content_Types].xml" and
# "_rels/.rels" come first, then the parts written from trees, then every
# other entry once, in source order; each entry keeps its uncompressed
# bytes, or (written from a tree) is identical after the declaration, or
# C14N-equal in lxml; python-docx paragraph texts, openpyxl sheet names and
# values, and the slides' a:t texts (lxml) are the same in source and
# output; kelmo dump FILE parts agrees with zipfile and lxml. Broken and
# fuzzed packages fail with status 1, nothing written. Every protected file
# with a password: none gives status 3 (a workbook protected with the
# default password opens, and is saved under it), a wrong one 5 (nothing written),
# the right one a file whose package equals kelmo edit of the decrypted
# source (decrypt_reencrypt.sh checks the encryption itself).
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/ooxml_roundtrip.py"
