#!/bin/sh
# The presenter's layouts in the real window under Xvfb: on the phone idiom
# the layout tray, "Slides only" re-creating the presenter in a turned
# window on the same slide and build with the countdown counting on, back
# to portrait, a layout changed in place, the choice kept in the
# container's settings file and used by the next start; on the pad the
# slide-strip tray (presenter_layouts_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, xwininfo, ImageMagick,
# python3-pil, python3-numpy or python3-lxml, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool xwininfo import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL, numpy, lxml" 2>/dev/null || { echo "SKIP: python3-pil, python3-numpy or python3-lxml is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes the work folder when the check ends.
status=0
"$PY" "$HERE/presenter_layouts_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
