#!/bin/sh
# kelmo decrypt against msoffcrypto-tool over every password-protected
# DOCX, XLSX and PPTX of the corpus:
# - with the password (from a file, and from KELMO_PASSWORD) the output is
#   byte for byte the package msoffcrypto-tool decrypts; where that tool
#   cannot decrypt a file, ours must be a sound ZIP package;
# - without a password the exit status is 3 (0x8000), with a wrong one 5
#   (0x8002), each with a one-line message that never shows the password;
# - the damaged containers of the corpus end with status 4 or 5, never a
#   crash.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import msoffcrypto" 2>/dev/null || { echo "skipped: python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/decrypt_ooxml.py"
