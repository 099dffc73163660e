#!/bin/sh
# The presenter screen under Xvfb with two X screens on a seven-slide deck
# the check writes as flat ODP and LibreOffice converts to PPTX and PPT:
# Right (PPTX) and clicks on the current slide (PPT) step until the exit
# alert; after each step the audience screen against kelmo play --external,
# the slide areas against LibreOffice's PDF, the slide label and the notes
# against lxml (presenter_odp_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice,
# pdftoppm, python3-pil, python3-numpy or python3-lxml, or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import soffice pdftoppm; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL, numpy, lxml" 2>/dev/null || { echo "SKIP: python3-pil, python3-numpy or python3-lxml is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes the work folder when the check ends.
status=0
"$PY" "$HERE/presenter_odp_xvfb.py" "$KELMO" "$WORK" || status=$?
exit $status
