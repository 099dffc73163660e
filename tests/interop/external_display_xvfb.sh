#!/bin/sh
# The external display under Xvfb: the demo's window on a second X screen
# against the headless render of that screen, Control+Alt+D unplugging and
# plugging it, a WxH window with its modes, and kelmo-office and kelmo view
# taking --external-display (tests/interop/external_display_xvfb.py).
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo, xdpyinfo or ImageMagick's import is absent.
set -eu
for program in Xvfb xdotool xwininfo xdpyinfo import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, x11-utils, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/external_display_xvfb.py"
