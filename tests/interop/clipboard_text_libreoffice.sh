#!/bin/sh
# The page view's copied text against LibreOffice's text export of the same
# corpus paragraphs, and pasted PIL pictures decoded back by PIL; see
# clipboard_text_libreoffice.py. Exits 77 (skipped) without python-docx,
# PIL, LibreOffice, the probe or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
"$PY" -c 'import docx, lxml, PIL' 2>/dev/null || { echo "SKIP: python3-docx, lxml or PIL is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
PROBE="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_clipboard_probe"
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$PROBE" ] || { echo "SKIP: $PROBE is not built"; exit 77; }
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/clipboard_text_libreoffice.py" "$PROBE" "$KELMO" "$WORK" 8
