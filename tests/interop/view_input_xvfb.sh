#!/bin/sh
# kelmo view's window under Xvfb against 10,000 queued keys, and closed or
# saved while an input method's composition is pending
# (tests/interop/view_input_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick's import,
# python-docx or the corpus; the composition part says why it skipped
# without uim-xim.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or lxml is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q "Control + S" || { echo "SKIP: kelmo has no view verb"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_input_xvfb.py" "$KELMO" "$WORK"
