#!/bin/sh
# The window back end under Xvfb: the demo's window against its headless
# render, and the events the X server delivers for xdotool's clicks, drag,
# wheel and typing against the expected log (tests/interop/ui_window_xvfb.py).
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is absent.
set -eu
for program in Xvfb xdotool import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/ui_window_xvfb.py"
