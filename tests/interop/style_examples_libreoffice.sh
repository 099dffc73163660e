#!/bin/sh
# The style page's six examples of a corpus freeform (its text taken off,
# so the examples vary the fill) against LibreOffice: the test writes the
# six variations the examples show into a deck of their own (lxml) on the
# page's background, LibreOffice draws it to PDF (pdftoppm at 144 dpi), and
# each example's silhouette matches LibreOffice's by IoU >= 0.9 and its
# inner colour is LibreOffice's within 3 a channel; our own canvas's drawing
# of that deck (kelmo convert at 72 dpi) equals each example within 8 a
# channel.
# Exits 77 (skipped) without soffice, pdftoppm, lxml, numpy/PIL, kelmo or
# the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is missing"; exit 77; }
"$PY" -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
KELMO_PROGRAM="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO_PROGRAM" ] || { echo "SKIP: $KELMO_PROGRAM is not built"; exit 77; }
SOURCE="${KELMO_SHARED_DIR:-}/corpus/poi/slideshow/shapes.pptx"
[ -f "$SOURCE" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$PY" "$HERE/style_examples_libreoffice.py" source "$SOURCE" "$WORK/source.pptx"
printf 'wait 1\nexamples\nrender %s\n' "$WORK/ours.png" \
  | env -u DISPLAY "$KELMO_PROGRAM" view --panel shape-style --object 2 "$WORK/source.pptx" >"$WORK/examples.txt"
"$PY" "$HERE/style_examples_libreoffice.py" variations "$WORK/source.pptx" "$WORK/examples.txt" "$WORK/ours.png" \
  "$WORK/variations.pptx"
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$WORK" "$WORK/variations.pptx" >/dev/null
pdftoppm -r 144 -f 1 -l 1 -png "$WORK/variations.pdf" "$WORK/lo"
"$PY" "$HERE/style_examples_libreoffice.py" compare "$WORK/examples.txt" "$WORK/ours.png" "$WORK"/lo*1.png
"$KELMO_PROGRAM" convert --page 1 --dpi 72 "$WORK/variations.pptx" "$WORK/canvas.png"
"$PY" "$HERE/style_examples_libreoffice.py" canvas "$WORK/examples.txt" "$WORK/ours.png" "$WORK/canvas.png"
