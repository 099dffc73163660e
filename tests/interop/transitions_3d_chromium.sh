#!/bin/sh
# The depth transitions' frames (every class, each option-menu choice, at
# key times and between them) against headless Chromium drawing the same
# pictures with matrices computed by numpy, by the edge-pixel rule
# (tests/interop/transitions_3d_chromium.py). Exits 77 (skipped) when
# chromium-headless-shell, numpy or PIL is absent.
set -eu
if ! command -v chromium-headless-shell >/dev/null 2>&1; then
    echo "SKIP: chromium-headless-shell is not installed (Debian package chromium-headless-shell)"
    exit 77
fi
PY=/usr/bin/python3
"$PY" -c "import numpy, PIL" 2>/dev/null || { echo "SKIP: numpy or PIL is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/transitions_3d_chromium.py" "$KELMO" "$OUT"
