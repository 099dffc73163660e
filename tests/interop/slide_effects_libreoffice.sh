#!/bin/sh
# The build effects of the corpus decks with timings as kelmo dump FILE
# effects gives them, against LibreOffice's reading of the same decks
# (converted to ODP): per effect the class of LibreOffice's preset, the
# entrance or exit bit, the direction of fly and peek, the start type and
# the duration; per slide the click groups. Then the same for decks it
# writes from LibreOffice's own effect list (every preset and subtype, node
# types, chains, paragraph builds), converted once to PPTX and to PPT.
# Exits 77 (skipped) without
# soffice, python3-lxml or the corpus.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/slide_effects_libreoffice.py" "$KELMO" \
    "$KELMO_SHARED_DIR/corpus" "$OUT"
