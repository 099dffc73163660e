#!/bin/sh
# The outlines and arrowheads the line pages save on a corpus deck
# (ControlsTests' LinePagesOnDeck case saves one file a step) as LibreOffice
# reads them: each saved PPTX converted to ODP, the changed object's
# graphic style has the width (svg:stroke-width), the stroke kind
# (draw:stroke dash or solid, none while off), the colour (svg:stroke-color)
# and the markers at the ends the arrowheads were picked for; and
# LibreOffice's PDF of the deck whose line was widened to 7 points, drawn by
# pdftoppm at 144 dpi: the line's ink is 14 px high within 1 px, and its
# silhouette matches ours (kelmo convert at the same dpi) by IoU >= 0.85;
# so does the silhouette of the line given a stealth and a diamond.
# Exits 77 (skipped) without soffice, pdftoppm, lxml, numpy/PIL, kelmo, the
# built tests or the corpus.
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
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/ControlsTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DECKS="$WORK/decks"
KELMO_LINE_PAGES_DIR="$DECKS" "$TESTS" --gtest_brief=1 \
  --gtest_filter=LinePagesOnDeck.EachChangeIsOneStepUndoneAndTheSavedLineReadsIt >/dev/null
[ -f "$DECKS/steps.txt" ] || { echo "FAIL: the line page test wrote no steps"; exit 1; }
"$PY" "$HERE/libreoffice.py" convert --to odp --outdir "$WORK" \
  "$DECKS/source.pptx" "$DECKS/width.pptx" "$DECKS/dash.pptx" "$DECKS/colour.pptx" "$DECKS/off.pptx" \
  "$DECKS/arrows.pptx" "$DECKS/hline.pptx" >/dev/null
"$PY" "$HERE/line_pages_libreoffice.py" "$DECKS" "$WORK"
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$WORK" "$DECKS/hline.pptx" >/dev/null
pdftoppm -r 144 -f 1 -l 1 -png "$WORK/hline.pdf" "$WORK/hline-lo"
"$KELMO_PROGRAM" convert "$DECKS/hline.pptx" "$WORK/hline-ours.png" --page 1 --dpi 144
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$WORK" "$DECKS/arrows.pptx" >/dev/null
pdftoppm -r 144 -f 1 -l 1 -png "$WORK/arrows.pdf" "$WORK/arrows-lo"
"$KELMO_PROGRAM" convert "$DECKS/arrows.pptx" "$WORK/arrows-ours.png" --page 1 --dpi 144
"$PY" - "$WORK"/hline-lo*1.png "$WORK/hline-ours.png" "$WORK"/arrows-lo*1.png "$WORK/arrows-ours.png" <<'PYEOF'
import sys
import numpy
from PIL import Image
# The line runs from (1.1667, 2.0) to (3.5, 2.0) inches, 4A7CBA.
def silhouette(path, x0, y0, x1, y1):
    rgb = numpy.asarray(Image.open(path).convert("RGB")).astype(int)
    box = rgb[int(y0 * 144) - 30:int(y1 * 144) + 30, int(x0 * 144) - 20:int(x1 * 144) + 20]
    return (numpy.abs(box - [0x4A, 0x7C, 0xBA]).max(axis=2) < 60)
lo, ours = silhouette(sys.argv[1], 1.1667, 2, 3.5, 2), silhouette(sys.argv[2], 1.1667, 2, 3.5, 2)
middle = lo.shape[1] // 2
height = int(lo[:, middle].sum())
if abs(height - 14) > 1:
    print("FAIL: LibreOffice's line is %d px high at 144 dpi, want 14 (7 pt)" % height)
    sys.exit(1)
iou = (lo & ours).sum() / max(1, (lo | ours).sum())
if iou < 0.85:
    print("FAIL: the line's silhouettes match by IoU %.3f" % iou)
    sys.exit(1)
# The arrowed line: from (2.5833, 2.0) over 3.0 x 1.5 inches.
lo_arrows = silhouette(sys.argv[3], 2.5833, 2, 5.5833, 3.5)
ours_arrows = silhouette(sys.argv[4], 2.5833, 2, 5.5833, 3.5)
arrows = (lo_arrows & ours_arrows).sum() / max(1, (lo_arrows | ours_arrows).sum())
if arrows < 0.85 or lo_arrows.sum() == 0:
    print("FAIL: the arrowed line's silhouettes match by IoU %.3f" % arrows)
    sys.exit(1)
print("line width: LibreOffice draws the 7 pt line %d px high at 144 dpi, IoU %.3f against ours; the arrowed line IoU %.3f"
      % (height, iou, arrows))
PYEOF
