#!/bin/sh
# kelmo decrypt on the protected DOC and XLS files of the corpus (RC4 and
# RC4 CryptoAPI): the password the corpus names is accepted (status 4 and
# "password correct": writing the decrypted document is the readers' task)
# exactly where msoffcrypto-tool's password check accepts it; a wrong
# password gives 5, none 3; files whose password is unknown refuse the
# default one.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import msoffcrypto" 2>/dev/null || { echo "skipped: python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/decrypt_binary.py"
