#!/bin/sh
# kelmo-office's settings screen under Xvfb, over a container the check
# makes: the switches, segments and choosers changed through the screen,
# each key then read from the container's settings.xml with Python's XML
# reader; the browser's list shows extensions and the hidden file at once;
# a second start of the program shows the same states
# (settings_screen_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_BINARY_DIR:-build/test}/App/kelmo-office"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/settings_screen_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
