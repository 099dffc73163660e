#!/bin/sh
# kelmo view F.docx -o OUT --panel paragraph in a real window under Xvfb:
# xdotool selects the first paragraph (Shift+End from the caret at its
# start: a click on the page would close the popover), taps italic, opens
# "Font" and picks a family, switches to Layout, steps the line spacing up
# and picks "2" columns, then presses Control+S; python-docx reads each
# change, and the pane's capture equals the headless render of the same
# steps (tests/interop/paragraph_panel_xvfb.py). Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick's import, python-docx, lxml, numpy or PIL.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
for program in Xvfb xdotool import; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import docx, lxml, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-docx, lxml, numpy or PIL is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx" ] \
  || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/paragraph_panel_xvfb.py" "$KELMO" "$WORK" \
  "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx"
