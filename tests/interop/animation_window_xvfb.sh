#!/bin/sh
# The layer-animation demo's X11 window under Xvfb: held at a scene time it
# equals the headless frame of that time; running, it repaints as the
# animations move (tests/interop/animation_window_xvfb.py). Exits 77
# (skipped) when Xvfb, xdotool or ImageMagick's import is absent.
set -eu
for program in Xvfb xdotool import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/animation_window_xvfb.py"
