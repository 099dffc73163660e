#!/bin/sh
# kelmo view F.pptx -o OUT --panel border --object 6 (a corpus line) in a
# real window under Xvfb: xdotool opens "Arrowheads", clicks the right cell
# of the diamond row, goes back, drags the width slider and presses
# Control+S; lxml reads a:tailEnd type="diamond" and the width the same
# steps give headless, and the window's pane equals the headless render
# (tests/interop/line_page_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick's import, lxml, numpy, PIL or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import lxml, numpy, PIL' 2>/dev/null \
    || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/poi/slideshow/shapes.pptx" ] \
    || { echo "SKIP: the corpus is not found (KELMO_SHARED_DIR)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/line_page_xvfb.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus"
