#!/bin/sh
# kelmo view's Control + B, I, U, alignment keys and Control + X under Xvfb
# on a double-clicked word, saved with Control + S and read back by
# python-docx, the cut word by xclip (tests/interop/view_format_keys_xvfb.py).
# Exits 77 (skipped) without Xvfb, xdotool, xclip, python-docx or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool xclip; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, lxml' 2>/dev/null || { echo "SKIP: python3-docx or lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus not found"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q "Control + B" || { echo "SKIP: kelmo view has no formatting keys"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/view_format_keys_xvfb.py" "$KELMO" "$WORK"
