#!/bin/sh
# The document ruler's gestures over three paragraphs saved by the test
# program (DocumentRulerEditor.GesturesSaved), converted to ODT by
# LibreOffice: each paragraph's style gives fo:margin-left, fo:margin-right,
# fo:text-indent and one centred tab stop as the gestures set them
# (ruler_odt_libreoffice.py). Exits 77 (skipped) without soffice, lxml or
# the test program.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/DocumentFindTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
WORK="${TMPDIR:-/tmp}/kelmo-ruler-odt.$$"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/ruler_odt_libreoffice.py" "$TESTS" "$WORK"
