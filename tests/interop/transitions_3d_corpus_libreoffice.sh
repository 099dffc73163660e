#!/bin/sh
# The corpus decks' depth transitions (zooms, boxes): dump effects against
# the files' own records, and each transition's ends against our pictures
# and LibreOffice's (tests/interop/transitions_3d_corpus_libreoffice.py).
# Exits 77 (skipped) without soffice, numpy, PIL, lxml, olefile or the
# corpus.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import numpy, PIL, lxml, olefile" 2>/dev/null || { echo "SKIP: numpy, PIL, lxml or olefile is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] || { echo "SKIP: no corpus (KELMO_SHARED_DIR is empty)"; exit 77; }
OUT=$(mktemp -d)
status=0
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/transitions_3d_corpus_libreoffice.py" "$KELMO" "$OUT" \
    "$KELMO_SHARED_DIR" || status=$?
rm -rf "$OUT"
exit $status
