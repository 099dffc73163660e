#!/bin/sh
# LibreOffice converts every DOCX the page view's edit scripts saved to PDF,
# and its text holds the words of each paragraph the scripts formatted
# (tests/interop/edit_scripts_libreoffice.py, the scripts of
# tests/readers/edit_scripts.py). Exits 77 (skipped) without soffice or the
# corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext is not installed (poppler-utils)"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
exec "$PY" "$HERE/edit_scripts_libreoffice.py"
