#!/bin/sh
# Floating items moved, resized and turned by touches on their frames
# (FrameDocument.* of FramesTests) as LibreOffice renders the saved file
# against its render of the file before the touches
# (frames_docx_libreoffice.py). Exits 77 (skipped) without soffice,
# pdftoppm, PIL or numpy.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: poppler-utils (pdftoppm) is missing"; exit 77; }
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
FRAMES="${KELMO_BINARY_DIR:-build/test}/tests/FramesTests"
[ -x "$FRAMES" ] || { echo "SKIP: $FRAMES is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/frames_docx_libreoffice.py" "$FRAMES" "$WORK"
