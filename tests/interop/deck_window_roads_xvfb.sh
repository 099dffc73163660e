#!/bin/sh
# kelmo view's roads into the presentation screen under Xvfb: a container's
# deck edited and saved with its version kept, a PPTX under a password, the
# phone idiom's window (deck_window_roads_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick, python3-pil, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
status=0
"$PY" "$HERE/deck_window_roads_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
