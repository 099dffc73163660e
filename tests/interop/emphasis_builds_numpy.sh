#!/bin/sh
# Fade, grow (150 %), spin (90°), faded zoom, expand, grow and turn, zoom
# (In, Out, In and Out Slightly), swivel, float up and down, revolve, rise, curve
# up, credits, float, fill and object colour, darken, lighten, desaturate,
# complementary, contrasting, colour pulse,
# teeter, pulse, blink, bounce, boomerang, spiral, the fade, zoom, spinner,
# curve (down), spiral, sink, revolve, float, credits, bounce, boomerang,
# faded zoom, expand, grow and turn, pinwheel, float up and swivel exits,
# the faded swivel, grow to half, full turns both ways, the transparency's
# amounts, the zoom's other choices and exits, line colour, random bars,
# one of every class repeated twice (the teeter and the swivel also at their
# own key times past the first run), every class once more on 1024 x 768
# slides with each object it takes,
# transparency and motion-path builds on one-object slides (one kelmo
# play --each-slide run) against references computed with numpy and PIL
# from the effects' formulas (tests/interop/emphasis_builds_numpy.py), and
# the float parameters kelmo dump effects reads. Exits 77 (skipped) when
# numpy or PIL is missing.
set -eu
PY=/usr/bin/python3
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL missing (python3-numpy, python3-pil)"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/emphasis_builds_numpy.py" "$KELMO" "$OUT"
