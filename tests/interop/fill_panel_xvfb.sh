#!/bin/sh
# kelmo view F.docx -o OUT --panel fill --object 0 in a real window under
# Xvfb: xdotool swipes the chooser to page 2, clicks the third shade of the
# red bar and presses Control+S; lxml reads the shade saved as the shape's
# a:srgbClr, and the window's capture equals the headless render of the
# same steps (tests/interop/fill_panel_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick's import, lxml, numpy or PIL.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "fill-color" || { echo "SKIP: kelmo view has no fill panel"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import lxml, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/fill_panel_xvfb.py" "$KELMO" "$WORK"
