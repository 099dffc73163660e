#!/bin/sh
# The read-only viewer of kelmo-office under Xvfb (viewer_xvfb.py): a PDF
# made from a corpus document tapped in the browser, its first page against
# pdftoppm's, slid to the middle with the scroll bar, left and reopened at
# the offset "/settings.xml" holds; pictures in five formats against
# ImageMagick's decoding; text in three encodings against Python's codecs;
# a web page whose script never runs; a kept version previewed and
# restored. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick,
# poppler-utils or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import compare convert pdftoppm pdftocairo pdfinfo pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus"
[ -f "$CORPUS/poi/document/bug57031.docx" ] || { echo "SKIP: the corpus is not at $CORPUS"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/viewer_xvfb.py" "$OFFICE" "$KELMO" "$CORPUS" "$WORK"
