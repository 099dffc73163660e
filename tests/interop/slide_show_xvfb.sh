#!/bin/sh
# The slide show from the presentation editor of kelmo view under Xvfb on
# one screen: F5 and "Play Presentation" fade into the first slide, drawn
# as kelmo play draws it; Space steps through exactly the pages of
# LibreOffice's PDF (hidden slides left out), the last equal to kelmo
# play's; one more Space returns to the editor (slide_show_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice,
# pdfinfo, python3-pil or python3-numpy, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import soffice pdfinfo pdftotext; do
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
# Not exec: the trap removes the work folder when the check ends.
status=0
"$PY" "$HERE/slide_show_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
