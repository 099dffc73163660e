#!/bin/sh
# kelmo view --container under Xvfb: a container file opened through the
# app's file entry, typed into and saved with Control+S; the old bytes are
# version ._1_NAME and python-docx reads the typed text in the saved file
# (files_view_container_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# python-docx or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--container" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/files_view_container_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
