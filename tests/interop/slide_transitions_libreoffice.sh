#!/bin/sh
# Slide transitions written by LibreOffice (flat ODP decks converted to PPTX
# and PPT) and the corpus decks' p:transition: dump effects gives the class,
# options and duration the transition table gives LibreOffice's reading, and
# kelmo play --transition frames equal a numpy reference built from the two
# slides' pictures (tests/interop/slide_transitions_libreoffice.py). Exits 77
# (skipped) without soffice, numpy, PIL or lxml.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import numpy, PIL, lxml" 2>/dev/null || { echo "SKIP: numpy, PIL or lxml is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/slide_transitions_libreoffice.py" "$KELMO" "$OUT" \
    "${KELMO_SHARED_DIR:-}"
