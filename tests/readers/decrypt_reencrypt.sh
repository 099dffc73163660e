#!/bin/sh
# kelmo encrypt puts another package into each protected DOCX, XLSX and
# PPTX of the corpus; msoffcrypto-tool must then verify the password,
# decrypt exactly that package and, for Agile encryption, verify the new
# integrity values (HMAC). msoffcrypto-tool 5.0 fails its own password and
# integrity checks on some files made by Office (SHA-1 descriptors); those
# checks are asked of it only where it passes them on the original, and the
# integrity values of every Agile file are also checked here with the
# package key msoffcrypto-tool derives (keyData's hash, salt and block keys;
# the same check must pass on every original). Each save draws new salts
# and a new package key: two saves and the original share none.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import msoffcrypto" 2>/dev/null || { echo "skipped: python3-msoffcrypto-tool is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "skipped: corpus not found"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/decrypt_reencrypt.py"
