#!/bin/sh
# The style chooser's six ready-made looks on a corpus deck's freeform as
# LibreOffice reads them: kelmo view's headless bench opens the shape's
# style panel, taps each example in turn and saves after each; LibreOffice
# converts the six decks to ODP in one run and the freeform's graphic
# style has the example's fill and outline: the freeform has text, so its
# first four examples restyle the text and keep its fill with no outline,
# the fifth has the white 3-point outline and the last the black 1-point
# one over a clear fill.
# Exits 77 (skipped) without soffice, lxml, kelmo or the corpus.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
KELMO_PROGRAM="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO_PROGRAM" ] || { echo "SKIP: $KELMO_PROGRAM is not built"; exit 77; }
DECK="${KELMO_SHARED_DIR:-}/corpus/poi/slideshow/shapes.pptx"
[ -f "$DECK" ] || { echo "SKIP: the corpus is missing"; exit 77; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The examples' centres in the pane: two columns, three rows.
STEPS="$WORK/steps.txt"
: >"$STEPS"
i=0
for point in "85 118" "230 118" "85 245" "230 245" "85 372" "230 372"; do
  printf 'wait 1\ntap-pane %s\nwait 1\nsave %s/pick-%d.pptx\n' "$point" "$WORK" "$i" >>"$STEPS"
  i=$((i + 1))
done
env -u DISPLAY ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$KELMO_PROGRAM" view --panel shape-style --object 2 -o "$WORK/out.pptx" "$DECK" <"$STEPS" >"$WORK/said.txt" 2>&1 || {
  cat "$WORK/said.txt"
  echo "FAIL: kelmo view's style panel run failed"
  exit 1
}
picks=$(grep -c '^mask 8389116$' "$WORK/said.txt" || true)
[ "$picks" = 6 ] || { cat "$WORK/said.txt"; echo "FAIL: $picks of 6 picks reported mask 0x8001FC"; exit 1; }
"$PY" "$HERE/libreoffice.py" convert --to odp --outdir "$WORK" "$WORK"/pick-*.pptx >/dev/null
"$PY" "$HERE/style_panels_libreoffice.py" "$WORK"
