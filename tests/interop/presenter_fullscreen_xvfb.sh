#!/bin/sh
# The presenter's full screen in kelmo view under Xvfb with two X screens:
# Control + wheel over the current slide pops it out (the window against
# its golden capture, the slide's picture made at twice the area and
# showing LibreOffice's PDF page), Right moves at once with the audience
# screen following, "Close" and Control + wheel down bring the normal
# screen back (presenter_fullscreen_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice,
# pdftoppm, python3-pil or python3-numpy, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import soffice pdftoppm; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL, numpy" 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes the work folder when the check ends.
status=0
"$PY" "$HERE/presenter_fullscreen_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
