#!/bin/sh
# The document editor's find and replace in kelmo view's window under Xvfb,
# both idioms: Control+F, next and previous round the matches, the options
# chosen, Replace, Replace All and its alert, Escape, Control+Z; python-docx
# reads each save (document_find_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, python3-docx, kelmo or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx" 2>/dev/null || { echo "SKIP: python3-docx is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help >/dev/null 2>&1 || { echo "SKIP: kelmo view is not built (no window back end)"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/document_find_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
