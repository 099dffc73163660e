#!/bin/sh
# The Style and Layout changes made on a DOCX text box through the control
# bench (kelmo view F.docx -o OUT --panel text --object N on the corpus's
# group of text boxes: bold, italic, underline, four size steps, red,
# Caladea, centred, anchored in the middle; then --panel paragraph on the
# saved file: line spacing and the space above and below) reach every run
# and paragraph of the first member's text box (lxml), its content
# controls and numbering kept; the other text box is byte-equal and the
# body equal in python-docx's reading; LibreOffice's ODT reads the box's
# paragraphs centred and spaced (tests/interop/text_box_format_libreoffice.py).
# Exits 77 (skipped) without soffice, python-docx, lxml or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml, docx' 2>/dev/null || { echo "SKIP: python3-lxml or python3-docx is missing"; exit 77; }
source="${KELMO_SHARED_DIR:-}/corpus/poi/document/60316.docx"
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$source" ] || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/text_box_format_libreoffice.py" "$KELMO" "$WORK" "$source"
