#!/bin/sh
# kelmo view's triple click, Control + Z and Control + Shift + Z, Shift + arrow selection,
# wheel scrolling and Control + wheel zoom under Xvfb; the edits saved with
# Control + S are read back by python-docx
# (tests/interop/view_undo_wheel_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick's import, python-docx, numpy or PIL, or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, lxml, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-docx, lxml, numpy or PIL is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q "Control + Shift + Z" || { echo "SKIP: kelmo view has no undo keys"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_undo_wheel_xvfb.py" "$KELMO" "$WORK"
