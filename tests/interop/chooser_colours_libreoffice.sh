#!/bin/sh
# The colours the quick palette and the further-colours grid put on a
# corpus DOCX word (ControlsTests' ChoosersOnDocuments case saves one file a
# pick) as LibreOffice draws them: each saved DOCX is converted to PDF,
# pdftoppm renders its first page without antialiasing, and the median of
# the pixels that differ from the original's page (the word's glyphs) is the picked colour within 2 a
# channel. Exits 77 (skipped) without soffice, pdftoppm, numpy/PIL, the
# built tests or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is missing"; exit 77; }
"$PY" -c 'import numpy, PIL' 2>/dev/null || { echo "SKIP: python3-numpy or python3-pil is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/ControlsTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }

"$TESTS" --gtest_brief=1 --gtest_filter=ChoosersOnDocuments.QuickAndGridColoursReachExactlyTheSelectedWord >/dev/null
DOCS="${KELMO_BINARY_DIR:-build/test}/app-choosers/documents"
[ -f "$DOCS/picks.txt" ] || { echo "FAIL: the chooser test wrote no picks"; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The saturated picks only: a grey word cannot be told from the black text.
FILES=$(awk '$2 == "color" { print $1 " " $3 }' "$DOCS/picks.txt" | "$PY" -c '
import sys
for line in sys.stdin:
    name, value = line.split()
    r, g, b = (int(value[i:i + 2], 16) for i in (0, 2, 4))
    if max(r, g, b) - min(r, g, b) >= 60:
        print(name)')
cp "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx" "$WORK/original.docx"
set -- "$WORK/original.docx"
for name in $FILES; do set -- "$@" "$DOCS/$name"; done
"$PY" "$HERE/libreoffice.py" convert --to pdf --outdir "$WORK" "$@" >/dev/null
# As PPM: a PNG's pixels, without compressing each page only to read it.
pdftoppm -r 150 -f 1 -l 1 -aa no -aaVector no "$WORK/original.pdf" "$WORK/original"
status=0
for name in $FILES; do
  stem=${name%.docx}
  pdftoppm -r 150 -f 1 -l 1 -aa no -aaVector no "$WORK/$stem.pdf" "$WORK/$stem"
  want=$(awk -v n="$name" '$1 == n { print $3 }' "$DOCS/picks.txt")
  "$PY" - "$WORK/$stem"-*1.ppm "$WORK"/original-*1.ppm "$want" "$name" <<'PYEOF' || status=1
import sys
import numpy
from PIL import Image
picked = numpy.asarray(Image.open(sys.argv[1]).convert("RGB")).reshape(-1, 3).astype(int)
original = numpy.asarray(Image.open(sys.argv[2]).convert("RGB")).reshape(-1, 3).astype(int)
sys.argv = sys.argv[:1] + sys.argv[2:]
if picked.shape != original.shape:
    print("%s: the page changed size" % sys.argv[3])
    sys.exit(1)
# The word's glyphs: the pixels the pick changed.
coloured = picked[(picked != original).any(axis=1)]
want = [int(sys.argv[2][i:i + 2], 16) for i in (0, 2, 4)]
if len(coloured) < 20:
    print("%s: only %d coloured pixels" % (sys.argv[3], len(coloured)))
    sys.exit(1)
median = [int(v) for v in numpy.median(coloured, axis=0)]
if any(abs(m - w) > 2 for m, w in zip(median, want)):
    print("%s: glyphs %s, picked %s" % (sys.argv[3], median, want))
    sys.exit(1)
PYEOF
done
[ "$status" = 0 ] && echo "chooser colours: $(echo $FILES | wc -w) picks drawn in their colours by LibreOffice"
exit "$status"
