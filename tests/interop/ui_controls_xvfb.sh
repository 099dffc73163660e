#!/bin/sh
# The controls gallery's X11 window under Xvfb: typing, dead keys, a held
# BackSpace, Shift + Left and Control + C into a text field through real X
# key events, the X clipboard read back by xclip, and taps on the controls
# (tests/interop/ui_controls_xvfb.py). Exits 77 (skipped) when Xvfb,
# xdotool, xclip, ImageMagick's import or xwininfo is absent.
set -eu
for program in Xvfb xdotool xclip import xwininfo; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, xclip, imagemagick, x11-utils)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/ui_controls_xvfb.py"
