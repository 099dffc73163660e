#!/bin/sh
# kelmo view FILE --panel help under Xvfb, clicked with xdotool: the help
# page opens; its link to gettingstarted.asp shows that page and Back;
# Back returns and the item goes; Done flips back to the first page
# (help_viewer_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, PIL or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "--panel help" || { echo "SKIP: $KELMO has no help panel"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/help_viewer_xvfb.py" "$KELMO" "$WORK"
