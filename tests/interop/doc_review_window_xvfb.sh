#!/bin/sh
# One change accepted, one rejected and a comment deleted through their
# bubbles' review cards in kelmo-office's window under Xvfb
# (doc_review_window_xvfb.py), on a review DOCX LibreOffice makes through
# UNO, then Apache POI's review DOCX of the corpus; the saved files read with lxml and python-docx against
# LibreOffice's own accept and reject of the same changes. Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, LibreOffice with UNO,
# python3-docx, python3-lxml, PIL or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" "$HERE/libreoffice.py" available || exit $?
"$PY" -c "import docx, lxml, PIL" 2>/dev/null || { echo "SKIP: python3-docx, python3-lxml or PIL is missing"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export KELMO_CORPUS="$KELMO_SHARED_DIR/corpus"
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
TMPDIR="$WORK" "$PY" "$HERE/doc_review_window_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
