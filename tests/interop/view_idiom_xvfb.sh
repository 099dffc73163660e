#!/bin/sh
# kelmo view --idiom under Xvfb: the phone idiom's window is 375 x 667, the
# pad's 900 x 1000; an idiom not known is a usage error (status 2). Exits
# 77 (skipped) without Xvfb, xdotool, xwininfo or the corpus.
set -eu
here=$(dirname "$0")
for program in Xvfb xdotool xwininfo; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
: "${KELMO:?KELMO must name the kelmo program}"
exec /usr/bin/python3 "$here/view_idiom_xvfb.py" "$KELMO" "${KELMO_SHARED_DIR:-}"
