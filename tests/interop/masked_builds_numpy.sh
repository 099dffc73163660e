#!/bin/sh
# Blinds, checkerboard, shape, wheel and wedge builds on one-object slides
# (kelmo play --each-slide, one run a deck) and circle_gradient_demo's grey
# masks against references computed with numpy from the effects' geometry
# (tests/interop/masked_builds_numpy.py). Exits 77 (skipped) when numpy or
# PIL is missing or circle_gradient_demo is not built.
set -eu
PY=/usr/bin/python3
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL missing (python3-numpy, python3-pil)"; exit 77; }
DEMO="${KELMO_BINARY_DIR:-}/tests/circle_gradient_demo"
[ -x "$DEMO" ] || { echo "SKIP: circle_gradient_demo is not built (ninja circle_gradient_demo)"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/masked_builds_numpy.py" "$KELMO" "$DEMO" "$OUT"
