#!/bin/sh
# kelmo view F.pptx -o OUT --panel fill --object 2 and kelmo view F.xlsx -o
# OUT --panel fill-color (corpus files) in real windows under Xvfb:
# xdotool swipes the chooser to page 2, clicks the third shade of the red
# bar and presses Control+S; lxml reads the shade as the slide shape's
# a:srgbClr, openpyxl as the selected cell's fill, and each window's
# chooser equals the headless render of the same steps
# (tests/interop/fill_panel_deck_workbook_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick's import, lxml, openpyxl, numpy, PIL
# or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import lxml, openpyxl, numpy, PIL' 2>/dev/null \
    || { echo "SKIP: python3-lxml, openpyxl, numpy or PIL is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/poi/slideshow/prProps.pptx" ] \
    || { echo "SKIP: the corpus is not found (KELMO_SHARED_DIR)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/fill_panel_deck_workbook_xvfb.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus"
