#!/bin/sh
# kelmo-office under Xvfb over a container holding two left-over autosave
# copies: both are recovered at start ("NAME (Recovered).EXT", read back by
# python-docx), one notice "Recovered file" naming both shows over the
# browser (screenshot kept), its OK dismisses it and the program goes on
# (recovery_notice_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, python-docx, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, PIL' 2>/dev/null || { echo "SKIP: python3-docx or python3-pil is missing"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/recovery_notice_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
