#!/bin/sh
# The DOC-to-DOCX conversion of the DOCX checks fails naming the corpus file a
# hanging or crashing soffice stand-in was on (doc_checks_hostile.py). Needs
# no LibreOffice; exits 77 (skipped) without the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/doc_checks_hostile.py"
