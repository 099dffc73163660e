#!/bin/sh
# kelmo view of the corpus's encrypted DOCX files under Xvfb with no
# password given: the prompt in the window, a wrong password typed with
# xdotool, then the right one; the first page equals the window of
# `kelmo view --password-file`, kelmo convert --screen and, in its words,
# LibreOffice's PDF of the copy python3-msoffcrypto-tool decrypts; Cancel
# ends with status 3 (view_password_xvfb.py). Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick's import, msoffcrypto, numpy/PIL or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdftotext; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import msoffcrypto' 2>/dev/null || { echo "SKIP: python3-msoffcrypto-tool is missing"; exit 77; }
"$PY" -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "asks for it in the window" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_password_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
