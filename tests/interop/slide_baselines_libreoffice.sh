#!/bin/sh
# Where slide text lines stand (slide_baselines_libreoffice.py): a written
# deck of one-text-box slides, and LibreOffice's PPT of it, drawn by kelmo
# and by LibreOffice. Exits 77 (skipped) without soffice, poppler, PIL or
# numpy.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit $?
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
"$PY" -c "import PIL, numpy" 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/slide_baselines_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
