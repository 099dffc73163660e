#!/bin/sh
# kelmo view --container's Control+P under the container's printing
# policy, changed while the window is up (view_print_policy_xvfb.py):
# allowPrinting=0 shows "Feature disabled"; 1 the print panel with the
# page view's page count; 2, which the command line's editor has no secure
# print route for, "Feature disabled" again. Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick's import, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--autosave-seconds" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_print_policy_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
