#!/bin/sh
# The plain-text editor screen of kelmo-office under Xvfb, on both idioms:
# text files tapped in the browser open in it; the phone's window equals
# the harness's render of the same screen; the wheel scrolls to the end,
# Control and the wheel zoom, Control+W closes and every file keeps its
# bytes (plaintext_screen_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick, iconv, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import compare iconv; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
[ -f /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: no Debian licence texts"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/plaintext_screen_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
