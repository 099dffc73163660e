#!/bin/sh
# A frame in the window back end under Xvfb: real mouse drags through the X
# server move and resize it on the real clock (tests/interop/frames_window_xvfb.py).
# Exits 77 (skipped) when Xvfb or xdotool is absent.
set -eu
for program in Xvfb xdotool; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/frames_window_xvfb.py"
