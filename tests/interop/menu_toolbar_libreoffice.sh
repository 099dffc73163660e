#!/bin/sh
# kelmo view F.docx -o OUT --panel toolbar, headless on a corpus DOCX: the
# word "Right" selected, "Style" then "Bold" (sent 0.2 s after the lift,
# the pop-up fading), "Align" then "Centre", Control+S; python-docx reads
# the word's run bold and its paragraph centred, every other paragraph as
# in the source, and LibreOffice's text export of both is one text
# (tests/interop/menu_toolbar_libreoffice.py). Exits 77 (skipped) without
# the corpus, python-docx or soffice.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "toolbar" || { echo "SKIP: kelmo view has no toolbar panel"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-/nonexistent}/corpus/generated/gen-docx-pydocx-sections.docx" ] || { echo "SKIP: no corpus"; exit 77; }
PY=/usr/bin/python3
"$PY" "$here/libreoffice.py" available
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
"$PY" "$here/menu_toolbar_libreoffice.py" "$KELMO" "$WORK"
