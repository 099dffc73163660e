#!/bin/sh
# The Style and Layout changes made on slide shapes' text through the
# control bench (kelmo view DECK -o OUT --panel text --object N: bold,
# italic, underline, four size steps, a red text colour, Caladea, the
# horizontal and vertical alignments; then --panel paragraph on the saved
# deck: line spacing and the space above and below) reach the saved PPTX
# as LibreOffice's ODP export reads them: the shapes' paragraph and span
# styles and their text area's vertical alignment, on a title placeholder
# and on a plain text box, one conversion per deck
# (tests/interop/shape_text_format_libreoffice.py). Exits 77 (skipped)
# without soffice, lxml or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
deck_dir="${KELMO_SHARED_DIR:-}/corpus/poi/slideshow"
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$deck_dir/SampleShow.pptx" ] && [ -f "$deck_dir/ArtisticEffectSample.pptx" ] \
  || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/shape_text_format_libreoffice.py" "$KELMO" "$WORK" \
  "$deck_dir/SampleShow.pptx" "$deck_dir/ArtisticEffectSample.pptx"
