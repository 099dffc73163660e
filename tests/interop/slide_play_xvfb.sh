#!/bin/sh
# kelmo play --bare's window under Xvfb: after each click, once its builds have
# ended, a capture equals the headless frame of that many taps; Escape ends
# the program with status 0; a deck of every build class on the paced clock
# equals its headless frames part way through each build and at its end
# (tests/interop/slide_play_xvfb.py). Exits 77
# (skipped) when Xvfb, xdotool or ImageMagick's import is absent.
set -eu
for program in Xvfb xdotool import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/slide_play_xvfb.py"
