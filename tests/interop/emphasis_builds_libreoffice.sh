#!/bin/sh
# A deck LibreOffice writes (from flat ODP made with lxml) holding grow,
# spin, motion-path, transparency and colour builds: the float parameters kelmo dump effects reads
# from it, and kelmo play -o --taps K against LibreOffice's drawing of each
# tap's end state, given to the shapes with lxml
# (tests/interop/emphasis_builds_libreoffice.py). Exits 77 (skipped) without
# soffice, pdftoppm, python3-lxml, numpy or PIL.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm is missing (poppler-utils)"; exit 77; }
"$PY" -c "import lxml, numpy, PIL" 2>/dev/null || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/emphasis_builds_libreoffice.py" "$KELMO" "$OUT"
