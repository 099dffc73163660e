#!/bin/sh
# kelmo view F.docx -o OUT --panel shape-style --object 1 (a floating
# rectangle over a line) in a real window under Xvfb: xdotool clicks the
# maroon example, switches to Arrange, clicks the back button, opens Wrap,
# picks "Above and below" and presses Control+S; lxml reads the maroon
# fill, the rectangle behind the line and wrap topAndBottom, as the same
# steps give headless, and the window's pane equals the headless render
# (tests/interop/style_panel_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick's import, lxml, numpy or PIL.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import lxml, numpy, PIL' 2>/dev/null \
    || { echo "SKIP: python3-lxml, numpy or PIL is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/style_panel_xvfb.py" "$KELMO" "$WORK" "$here/../App/Controls/data/line-shapes.docx"
