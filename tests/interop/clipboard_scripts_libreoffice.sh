#!/bin/sh
# Seeded copies, cuts and pastes of whole paragraphs through the page view,
# within a corpus file and into a second document, saved and read back by
# python-docx and converted by LibreOffice; see
# clipboard_scripts_libreoffice.py. Exits 77 (skipped) without python-docx,
# pdftotext, LibreOffice, the probe or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or lxml is missing"; exit 77; }
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext is not installed"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
PROBE="${KELMO_BINARY_DIR:-build/test}/tests/kelmo_clipboard_probe"
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$PROBE" ] || { echo "SKIP: $PROBE is not built"; exit 77; }
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/clipboard_scripts_libreoffice.py" "$PROBE" "$KELMO" "$WORK" 10 20
