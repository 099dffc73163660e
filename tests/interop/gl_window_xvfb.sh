#!/bin/sh
# A GL view in the X11 window under Xvfb against the same window rendered
# headless (tests/interop/gl_window_xvfb.py). Exits 77 (skipped) when Xvfb,
# ImageMagick's import and compare, or GL itself is absent.
set -eu
for program in Xvfb import compare; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/gl_window_xvfb.py"
