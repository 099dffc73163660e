#!/bin/sh
# Bullets and numbering set on slide shapes' text through the paragraph
# panel's List page (kelmo view DECK -o OUT --panel paragraph --object N,
# driven headless) survive the deck's save: LibreOffice converts each saved
# deck (a PPTX and a PPT) to ODP and lxml finds those shapes' paragraphs in
# a bullet or a number list (tests/interop/shape_text_lists_libreoffice.py).
# Exits 77 (skipped) without soffice, lxml or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$KELMO_SHARED_DIR/corpus/poi/slideshow/SampleShow.pptx" ] \
  && [ -f "$KELMO_SHARED_DIR/corpus/generated/gen-pptx-lo.ppt" ] || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/shape_text_lists_libreoffice.py" "$KELMO" "$WORK" \
  "$KELMO_SHARED_DIR/corpus/poi/slideshow/SampleShow.pptx" "$KELMO_SHARED_DIR/corpus/generated/gen-pptx-lo.ppt"
