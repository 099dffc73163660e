#!/bin/sh
# The file browser of kelmo-office under Xvfb over a container the check
# fills (every type code, kept versions, autosave copies, a sub-folder,
# times from now back two years, sizes across the size groups): its rows
# against a Python computation of the groups (os.scandir, datetime and
# zoneinfo, across the zone's calendar days) and babel's short date and time
# for en_US, de_DE and ja_JP; screenshots of the window against the
# harness's render of the same screens (browser_list_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, python3-babel or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import compare; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import babel" 2>/dev/null || { echo "SKIP: python3-babel is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/browser_list_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
