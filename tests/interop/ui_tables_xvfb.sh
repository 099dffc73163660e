#!/bin/sh
# The gallery's tabbed pages of tables, picker and popover in an X11
# window under Xvfb: the 100,000-row table wheeled 40 notches against the
# headless render of that offset, a click selecting a row, a wheel notch
# over the picker, a click outside closing a popover, and the window's log
# against the harness's for the same steps (tests/interop/ui_tables_xvfb.py).
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is absent.
set -eu
for program in Xvfb xdotool import; do
    if ! command -v "$program" >/dev/null 2>&1; then
        echo "SKIP: $program is not installed (Debian packages xvfb, xdotool, imagemagick)"
        exit 77
    fi
done
exec /usr/bin/python3 "$(dirname "$0")/ui_tables_xvfb.py"
