#!/bin/sh
# The presentation editor screen of kelmo view under Xvfb: a PPTX, another
# PPTX and a PPT shown beside their strip, thumbnail 3 clicked, its title
# typed into, saved with Control+S; LibreOffice's PPTX of the saved file
# read with lxml, and kelmo's own reading, give the typed word and every
# other text as before (presentation_editor_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick, LibreOffice, python3-lxml, python3-pil,
# the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import soffice; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import lxml, PIL, numpy" 2>/dev/null || { echo "SKIP: python3-lxml, python3-pil or python3-numpy is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes the work folder when the check ends.
status=0
"$PY" "$HERE/presentation_editor_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
