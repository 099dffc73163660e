#!/bin/sh
# Every chart of the corpus, of LibreOffice's XLSX saves of its XLS charts,
# and of workbooks openpyxl writes for the kinds it lacks, drawn by
# `kelmo convert --chart N` against LibreOffice's drawing of each chart part
# alone on a slide: words, series colours, ink, pie slice counts and our
# drawing against the caches (chart_render_libreoffice.py). One soffice
# converts every deck. Exits 77 (skipped) without soffice, poppler, numpy,
# PIL, lxml or scipy; without olefile the XLS saves are left out.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftotext >/dev/null && command -v pdftoppm >/dev/null || { echo "SKIP: poppler-utils is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
export KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
export FONTCONFIG_FILE="$(cd "$(dirname "$0")/../.." && pwd)/resources/fonts/fonts.conf"
export PYTHONDONTWRITEBYTECODE=1
exec "$PY" "$(dirname "$0")/chart_render_libreoffice.py"
