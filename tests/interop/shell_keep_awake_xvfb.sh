#!/bin/sh
# "Enable sleep" off keeps the X screen awake: kelmo-office started on an
# Xvfb left without input resets the server's screen saver (its idle time,
# read through the MIT-SCREEN-SAVER extension, drops), and with the switch
# on it leaves it alone (shell_keep_awake_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, libXss or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import ctypes; ctypes.cdll.LoadLibrary('libXss.so.1')" 2>/dev/null || { echo "SKIP: libXss is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/shell_keep_awake_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
