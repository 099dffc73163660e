#!/bin/sh
# The depth transitions' key frames against Mesa's GL ES drawing the same
# matrices as textured quads through a small EGL program on the surfaceless
# platform (tests/interop/transitions_3d_mesa.py). Exits 77 (skipped) when
# numpy or PIL is missing or Mesa's surfaceless GL ES 2 is not available.
set -eu
PY=/usr/bin/python3
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL is missing"; exit 77; }
OUT=$(mktemp -d)
status=0
EGL_PLATFORM=surfaceless PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/transitions_3d_mesa.py" "$KELMO" "$OUT" \
    || status=$?
rm -rf "$OUT"
exit $status
