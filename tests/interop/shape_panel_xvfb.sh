#!/bin/sh
# kelmo view F.pptx -o OUT --panel shapes (a corpus deck) in a real window
# under Xvfb: xdotool swipes the shape chooser to page 4, clicks "sun" and
# presses Control+S; lxml reads a new prst="sun" shape on the slide,
# LibreOffice's ODP conversion holds it, and the window's chooser equals
# the headless render of the same steps (tests/interop/shape_panel_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick's import, lxml,
# numpy, PIL or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import lxml, numpy, PIL' 2>/dev/null \
    || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/poi/slideshow/SampleShow.pptx" ] \
    || { echo "SKIP: the corpus is not found (KELMO_SHARED_DIR)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/shape_panel_xvfb.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus"
