#!/bin/sh
# List labels, tab changes and characters no font has, drawn by kelmo and
# by LibreOffice (list_label_pages_libreoffice.py).
# Exits 77 (skipped) without soffice or the corpus.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available || exit $?
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
export PYTHONDONTWRITEBYTECODE=1
export PYTHONPATH="$(dirname "$0")/../readers${PYTHONPATH:+:$PYTHONPATH}"
WORK="${TMPDIR:-/tmp}/kelmo-list-label-pages.$$"
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$(cd "$(dirname "$0")/../../resources/fonts" && pwd)/fonts.conf}"
mkdir -p "$WORK" && trap 'rm -rf "$WORK"' EXIT
"$PY" "$(dirname "$0")/list_label_pages_libreoffice.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
