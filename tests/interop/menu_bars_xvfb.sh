#!/bin/sh
# kelmo view's command and find bars in real windows under Xvfb: xdotool
# selects "Right", clicks "Style" and lifts on "Italic", opens "Align" and
# swipes the bar to its second page (the pop-up closes, the page control
# lights the second dot), swipes back, clicks "Insert" then "Page break",
# Control+S: python-docx reads the italic run, the body has a page break
# and LibreOffice's PDF has one page more than the source's. Then the
# find bar: "naïve" typed through the keyboard map finds what re finds in
# python-docx's texts; and a held button over the text shows the round
# loupe as the headless render of the same touch shows it
# (tests/interop/menu_bars_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, import, pdfinfo, soffice, python-docx,
# numpy, PIL or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "toolbar" || { echo "SKIP: kelmo view has no toolbar panel"; exit 77; }
for program in Xvfb xdotool import pdfinfo; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/generated/gen-docx-pydocx-sections.docx" ] || { echo "SKIP: no corpus"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import docx, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-docx, numpy or PIL is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/menu_bars_xvfb.py" "$KELMO" "$WORK"
