#!/bin/sh
# A slide dressed in kelmo-office's window under Xvfb with xdotool on
# copies of a PPTX and a PPT of the corpus, one app for both: an ellipse
# and a picture inserted, the ellipse's fill and line from the Format
# button, the picture restacked behind it, a colour background, Control+S;
# then a background picture and none. lxml, PIL and olefile read our files
# and LibreOffice's PPTX of each; LibreOffice's PDF of each dressed deck
# against its PDF of the same slide written by lxml
# (slide_objects_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, pdftoppm, LibreOffice, python3-lxml, python3-pil,
# python3-olefile, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdftoppm; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" "$HERE/libreoffice.py" available
"$PY" -c "import lxml, PIL, olefile" 2>/dev/null || { echo "SKIP: python3-lxml, python3-pil or python3-olefile is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
status=0
"$PY" "$HERE/slide_objects_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
