#!/bin/sh
# The paragraph panel's changes against LibreOffice's drawing: kelmo view
# F.docx -o OUT --panel paragraph driven headless selects a long paragraph,
# makes it italic at 14 pt, centres it, sets line spacing 1.5, 6 pt above,
# 12 pt below and two columns; OUT is drawn by kelmo convert OUT ours.pdf
# and by LibreOffice (one conversion). pdftotext -layout of the first
# column gives the same lines for that paragraph in both, and each line's
# ink on pdftoppm's raster is centred within 2 pt of the paragraph's box
# (column, indents) in both (tests/interop/paragraph_pdf_libreoffice.py).
# Exits 77 (skipped) without soffice, poppler, python-docx, lxml, PIL,
# numpy or the corpus.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
for tool in pdftotext pdftoppm; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import docx, lxml, PIL, numpy' 2>/dev/null \
  || { echo "SKIP: python3-docx, python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx" ] \
  || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/paragraph_pdf_libreoffice.py" "$KELMO" "$WORK" \
  "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx"
