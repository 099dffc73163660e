#!/bin/sh
# A person writes and saves text files in kelmo-office's plain-text screen
# under Xvfb, on both idioms: six files of six encodings and line ends,
# each clicked, typed into, undone, redone and saved through xdotool; the
# saved bytes are read back by Python's codecs, iconv and file -i
# (plaintext_typing_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, iconv, file or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import iconv file; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/plaintext_typing_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
