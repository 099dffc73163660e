#!/bin/sh
# The slide's zoom by Control+wheel in kelmo view under Xvfb: the slide
# view and its frames laid out at the new size, the snap back to the fit
# (slide_zoom_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/slide_zoom_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
