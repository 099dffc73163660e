#!/bin/sh
# A person's session in kelmo view's window under Xvfb: clicks, double
# clicks, typing, BackSpace, arrows and Return through the real X server on
# corpus DOCX files, then Control+S; python-docx reads what was saved and
# LibreOffice converts it (tests/interop/view_window_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick's import,
# python-docx, numpy or PIL, LibreOffice or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, lxml, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-docx, lxml, numpy or PIL is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q "Control + S" || { echo "SKIP: kelmo has no view verb"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_window_xvfb.py" "$KELMO" "$WORK" 10
