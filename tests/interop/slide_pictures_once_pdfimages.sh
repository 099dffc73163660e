#!/bin/sh
# A deck whose slides repeat pictures (corpus 60810.pptx's 28 slides, then
# the same slides twice over, bench/slide_pictures_deck.py) draws to a PDF
# holding each picture once, as pdfimages -list counts image objects: the
# doubled deck holds no more than the deck itself, and its JPEG pictures
# are the parts' own bytes (pdfimages -j writes them out as they are).
# Exits 77 (skipped) without pdfimages or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
command -v pdfimages >/dev/null 2>&1 || { echo "SKIP: pdfimages (poppler-utils) is not installed"; exit 77; }
DECK="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus/poi/slideshow/60810.pptx"
[ -f "$DECK" ] || { echo "SKIP: the corpus (KELMO_SHARED_DIR/corpus) is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$PY" "$HERE/../../bench/slide_pictures_deck.py" "$DECK" 28 "$WORK/once.pptx" >/dev/null
"$PY" "$HERE/../../bench/slide_pictures_deck.py" "$DECK" 84 "$WORK/thrice.pptx" >/dev/null
"$KELMO" convert "$WORK/once.pptx" "$WORK/once.pdf"
"$KELMO" convert "$WORK/thrice.pptx" "$WORK/thrice.pdf"
objects() { pdfimages -list "$1" | awk 'NR > 2 { print $11 }' | sort -u | wc -l; }
uses() { pdfimages -list "$1" | awk 'NR > 2' | wc -l; }
ONCE=$(objects "$WORK/once.pdf")
THRICE=$(objects "$WORK/thrice.pdf")
USES=$(uses "$WORK/thrice.pdf")
[ "$USES" -ge $((3 * ONCE)) ] || { echo "the deck shows $USES pictures, fewer than three decks' $ONCE"; exit 1; }
[ "$THRICE" -le "$ONCE" ] \
  || { echo "image objects: $THRICE for the deck three times over, $ONCE for the deck once"; exit 1; }
JPEGS=$(pdfimages -list "$WORK/thrice.pdf" | awk 'NR > 2 && $9 == "jpeg"' | wc -l)
[ "$JPEGS" -gt 0 ] || { echo "no picture of the deck is a JPEG in its PDF"; exit 1; }
mkdir "$WORK/out"
pdfimages -j "$WORK/thrice.pdf" "$WORK/out/image"
"$PY" - "$DECK" "$WORK/out" "$ONCE" "$THRICE" "$USES" <<'PYEOF'
import os, sys, zipfile
deck, out = sys.argv[1], sys.argv[2]
parts = {zipfile.ZipFile(deck).read(n) for n in zipfile.ZipFile(deck).namelist()
         if n.startswith("ppt/media/") and n.lower().endswith((".jpg", ".jpeg"))}
written = {open(os.path.join(out, f), "rb").read() for f in os.listdir(out) if f.endswith(".jpg")}
if not written or not written <= parts:
    print("JPEG streams of the PDF that are no JPEG part of the deck:", len(written - parts), "of", len(written))
    sys.exit(1)
print("%s pictures drawn as %s image objects (%s for the deck once); %d JPEGs as their parts' bytes"
      % (sys.argv[5], sys.argv[4], sys.argv[3], len(written)))
PYEOF
