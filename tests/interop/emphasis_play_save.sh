#!/bin/sh
# Every emphasis, motion and colour build class played to its end by one
# kelmo play --each-slide --save run, then saved through the deck's model:
# lxml reads the same a:off, a:ext and a:rot for every shape, and kelmo dump
# shapes lists the saved deck as the source (tests/interop/emphasis_play_save.py).
# Exits 77 (skipped) when lxml or PIL is missing.
set -eu
PY=/usr/bin/python3
"$PY" -c "import lxml, numpy, PIL" 2>/dev/null || { echo "SKIP: lxml, numpy or PIL missing (python3-lxml, python3-numpy, python3-pil)"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/emphasis_play_save.py" "$KELMO" "$OUT"
