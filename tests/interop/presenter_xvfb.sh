#!/bin/sh
# The presenter view of kelmo view under Xvfb with two X screens: practised
# on one screen and played with the second as the audience's, its slide
# areas against LibreOffice's PDF, the audience screen against kelmo play,
# the paired watch (kelmo container watch) hearing and stepping it, notes
# typed and saved, read back with lxml and LibreOffice's ODP
# (presenter_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice,
# pdftoppm, python3-pil, python3-numpy or python3-lxml, the program or the
# corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import soffice pdftoppm; do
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
"$PY" "$HERE/presenter_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK" || status=$?
exit $status
