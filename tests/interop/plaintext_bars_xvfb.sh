#!/bin/sh
# The plain-text screen's bars in kelmo-office's window under Xvfb, phone
# and pad (plaintext_bars_xvfb.py): the GPL-3 text in a container, opened
# from "Local Files"; Find (the phone's toolbar item, the pad's Search
# segment) brings up the search bar (tag 20006) above the phone's toolbar;
# "License" typed selects the first of Python's case-insensitive matches
# (the bar searches as it is typed), Return the second, Next twice the
# fourth, which Replace (the bar's replace row, "Licence") replaces; with
# "Case sensitive" and "Whole Word" chosen in the option groups, Replace
# All says "Replaced N items" for Python's case-sensitive whole-word
# matches after it; Save (File > Save, the pad's Save segment) writes what
# Python's replacement gives, line ends kept; the bar's Undo takes back the
# last replacement alone and Redo gives it back, each read from the saved
# file. On the pad, after the Save prompt, Control+F brings the bar back
# with no click first, and its option groups and Replace All run the same
# way (the alert's N the last N whole-word matches). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
[ -r /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: no Debian licence texts"; exit 77; }
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes WORK when Python ends.
status=0
"$PY" "$HERE/plaintext_bars_xvfb.py" "$OFFICE" "$KELMO" "$WORK" || status=$?
exit $status
