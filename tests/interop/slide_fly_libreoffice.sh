#!/bin/sh
# Fly-in builds of every direction written by LibreOffice (a flat ODP
# converted to PPTX): a quarter of the way in, kelmo play shows each object
# displaced towards the side it flies in from, and its frames at five
# times equal the formula's (the box at rest, ours and LibreOffice's PDF
# picture of it, moved); so do peek in and out in four directions and
# fly-out in eight, LibreOffice's own presets on the same box
# (tests/interop/slide_fly_libreoffice.py). Exits 77 (skipped) without
# soffice, numpy, PIL or pdftoppm.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL is missing"; exit 77; }
command -v pdftoppm >/dev/null || { echo "SKIP: pdftoppm (poppler-utils) is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/slide_fly_libreoffice.py" "$KELMO" "$OUT"
