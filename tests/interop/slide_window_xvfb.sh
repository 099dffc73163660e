#!/bin/sh
# The editor's slide view in kelmo view's window under Xvfb (a gradient and
# picture background with a footer, layout gradients, a PPT's logo and
# bullets): the capture of the slide against the harness's render of the
# same view (kelmo convert --screen --window) by the UI layer's window
# rule, and against kelmo convert --screen (slide_window_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, python3-pil,
# python3-numpy, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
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
status=0
"$PY" "$HERE/slide_window_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
