#!/bin/sh
# The movie screen in an X11 window under Xvfb against ffmpeg's frames of
# the same clip, and Done (tests/interop/movie_window_xvfb.py). Exits 77
# (skipped) without Xvfb, ImageMagick's import, xdotool, gst-launch-1.0,
# ffmpeg, numpy or PIL.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$HERE/movie_window_xvfb.py"
