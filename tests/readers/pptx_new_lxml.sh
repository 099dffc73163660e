#!/bin/sh
# New decks (and the corpus's decks given a slide) read by zipfile, lxml
# and xmllint: the package invariants, the exact contents of a new deck, the
# element order of its parts, the default theme, at most one layout added
# to a read deck (pptx_new_lxml.py).
set -u
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
command -v xmllint >/dev/null 2>&1 || { echo "skipped: xmllint is missing"; exit 77; }
: "${KELMO_BINARY_DIR:?KELMO_BINARY_DIR must name the build directory}"
TOOL="$KELMO_BINARY_DIR/tests/kelmo_pptx_new_decks"
[ -x "$TOOL" ] || { echo "FAIL: $TOOL is not built"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/pptx_new_lxml.py" "$TOOL" "${KELMO_SHARED_DIR:-}/corpus"
