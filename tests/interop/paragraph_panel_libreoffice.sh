#!/bin/sh
# kelmo view F.docx -o OUT --panel paragraph driven headless: the heading
# selected, italic, a font from "Choose Font", centred, a line-spacing step
# and two columns; LibreOffice converts OUT to ODT and lxml reads the same
# properties from its styles: the heading's text-align centre and 120%
# line height, its spans italic in Caladea, its section in two columns
# (tests/interop/paragraph_panel_libreoffice.py). Exits 77 (skipped)
# without soffice or lxml.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "paragraph" || { echo "SKIP: kelmo view has no paragraph panel"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -n "${KELMO_SHARED_DIR:-}" ] && [ -f "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx" ] \
  || { echo "SKIP: the corpus is absent"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/paragraph_panel_libreoffice.py" "$KELMO" "$WORK" \
  "$KELMO_SHARED_DIR/corpus/generated/gen-docx-pydocx-sections.docx"
