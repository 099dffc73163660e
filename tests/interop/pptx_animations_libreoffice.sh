#!/bin/sh
# The animated corpus decks as LibreOffice reads them (converted to ODP)
# against kelmo dump FILE animations: per slide the number of effects and
# whether a transition is set; preset differences are listed. Exits 77
# (skipped) without soffice.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/pptx_animations_libreoffice.py" "$KELMO" \
    "$KELMO_SHARED_DIR/corpus" "$OUT"
