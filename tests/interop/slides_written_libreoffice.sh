#!/bin/sh
# Slides drawn whole on decks the check writes (every background kind on
# slide, layout and master; picture fills; master art; footers) and on
# LibreOffice's PPT of them: kelmo convert F OUT.pdf against LibreOffice's
# PDF (slides_written_libreoffice.py); KELMO_SLIDE_MONTAGES=DIR keeps a
# montage of ours | LibreOffice per deck there. Exits 77 (skipped) without
# soffice, poppler, lxml, PIL or numpy.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit $?
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
"$PY" -c "import lxml, PIL, numpy" 2>/dev/null || { echo "SKIP: python3-lxml, python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/slides_written_libreoffice.py" "$KELMO" "$WORK" ${KELMO_SLIDE_MONTAGES:+--montage "$KELMO_SLIDE_MONTAGES"}
