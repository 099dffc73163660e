#!/bin/sh
# kelmo play --bare's window and external display under Xvfb, on a paced clock,
# moving through one slide per depth and GL transition class: in the middle
# of six of them and after each one both screens equal the headless frames
# (tests/interop/transitions_3d_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick's import, soffice,
# numpy, PIL or lxml.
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
status=0
# The GL transitions' Mesa threads under LeakSanitizer can crash its tracer.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/transitions_3d_xvfb.py" "$KELMO" "$OUT" || status=$?
rm -rf "$OUT"
exit $status
