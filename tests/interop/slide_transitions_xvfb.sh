#!/bin/sh
# kelmo play --bare's window and external display under Xvfb, on a paced clock,
# moving through a LibreOffice-written deck's transitions: in the middle of
# four and after each one both screens equal the headless frames, a click
# ends a transition (tests/interop/slide_transitions_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick's import, soffice, numpy, PIL
# or lxml.
set -eu
for program in Xvfb xdotool import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, imagemagick)"
        exit 77
    fi
done
PY=/usr/bin/python3
"$PY" "$(dirname "$0")/libreoffice.py" available
"$PY" -c "import numpy, PIL, lxml" 2>/dev/null || { echo "SKIP: numpy, PIL or lxml is missing"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/slide_transitions_xvfb.py" "$KELMO" "$OUT"
