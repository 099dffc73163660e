#!/bin/sh
# Shows what the suite does on a corpus document of each kind: a DOCX, an
# XLSX and a PPTX have their text printed and are drawn to PDF and PNG, and
# a workbook is recalculated; where a display and a terminal are at hand,
# the converted document opens in a window. Each step that cannot run says
# what it skipped and why; the status is 0 for what could be shown.
#
#   tools/dev/show-suite.sh KELMO OUTDIR
#
# The corpus is ../shared/corpus beside the checkout, or $KELMO_SHARED_DIR/corpus.
set -u
[ $# -eq 2 ] || { echo "usage: show-suite.sh KELMO OUTDIR" >&2; exit 2; }
KELMO=$1
OUT=$2
cd "$(dirname "$0")/../.."
SHARED=${KELMO_SHARED_DIR:-../shared}
CORPUS=$SHARED/corpus/generated
mkdir -p "$OUT" || exit 1

say() { printf '%s\n' "$*"; }
"$KELMO" --version | head -1

if [ ! -d "$CORPUS" ]; then
  say "(no corpus at $CORPUS: skipping the documents; put the shared corpus beside the checkout to see them)"
  exit 0
fi

shown=""
for name in gen-docx-pydocx-sections.docx gen-xlsx-openpyxl.xlsx gen-pptx-lo-shapes.pptx; do
  file=$CORPUS/$name
  base=${name%.*}
  say ""
  say "== $name"
  if [ ! -f "$file" ] || [ ! -r "$file" ]; then
    say "(skipped: $file is missing or unreadable)"
    continue
  fi
  if ! "$KELMO" text "$file" >"$OUT/$base.txt" 2>"$OUT/$base.err"; then
    say "(skipped: kelmo cannot read it: $(head -1 "$OUT/$base.err"))"
    continue
  fi
  head -8 "$OUT/$base.txt"
  lines=$(wc -l <"$OUT/$base.txt")
  [ "$lines" -gt 8 ] && say "... ($lines lines in all: $OUT/$base.txt)"
  for format in pdf png; do
    if "$KELMO" convert "$file" "$OUT/$base.$format" 2>"$OUT/$base.err"; then
      say "drawn: $OUT/$base.$format"
      [ "$format" = pdf ] && [ -z "$shown" ] && shown=$OUT/$base.pdf
    else
      say "(not drawn as $format: $(head -1 "$OUT/$base.err"))"
    fi
  done
done

book=$CORPUS/gen-xlsx-formulas.xlsx
say ""
say "== gen-xlsx-formulas.xlsx, recalculated"
if [ -f "$book" ] && "$KELMO" convert --recalc "$book" "$OUT/recalculated.csv" 2>"$OUT/recalc.err"; then
  head -4 "$OUT/recalculated.csv"
  say "recalculated: $OUT/recalculated.csv"
else
  say "(skipped: $( [ -f "$book" ] && head -1 "$OUT/recalc.err" || echo "$book is missing"))"
fi

say ""
if [ -z "$shown" ]; then
  say "(no document was drawn, so no window is opened)"
elif [ -n "${DISPLAY:-}" ] && [ -t 0 ]; then
  say "opening $shown in a window (close it to finish)"
  "$KELMO" view "$shown" || say "(the window could not be opened)"
else
  say "to see it in a window: $KELMO view $shown (needs an X display)"
fi
exit 0
