#!/bin/sh
# Automatic numbers of PPT shape text, both ways against LibreOffice: six
# schemes set (lxml) on a corpus deck's bulleted shape, LibreOffice writes
# it as PPT and our reader finds each paragraph's scheme and start; the
# paragraph panel then sets bold on that shape and Numbered on another
# (kelmo view --panel paragraph, headless), saved as PPT, our reader and
# LibreOffice's PPTX conversion (lxml a:buAutoNum) find the same numbers
# (tests/interop/ppt_numbering_libreoffice.py). Exits 77 (skipped)
# without soffice or lxml.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$KELMO_SHARED_DIR/corpus/poi/slideshow/SampleShow.pptx" ] \
  || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/ppt_numbering_libreoffice.py" "$KELMO" "$WORK" "$KELMO_SHARED_DIR/corpus/poi/slideshow/SampleShow.pptx"
