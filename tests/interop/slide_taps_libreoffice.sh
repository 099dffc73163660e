#!/bin/sh
# The corpus slides with builds after each tap, kelmo play -o --taps K
# against LibreOffice's drawing (PDF through pdftoppm) of a derived deck
# without the shapes and paragraphs not yet entered after K taps
# (tests/interop/slide_taps_libreoffice.py). Exits 77 (skipped) without
# soffice, pdftoppm, python3-lxml, numpy, PIL or the corpus.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm is missing (poppler-utils)"; exit 77; }
"$PY" -c "import lxml, numpy, PIL" 2>/dev/null || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/slide_taps_libreoffice.py" "$KELMO" \
    "$KELMO_SHARED_DIR/corpus" "$OUT"
