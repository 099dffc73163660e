#!/bin/sh
# The previous-versions screen in kelmo-office's window under Xvfb (phone
# idiom), driven by the views the window lists: a new document typed in,
# saved as Plan.docx and saved three more times with more text; its
# versions listed newest first with the times stat gives; the second
# previewed (the viewer's page as pdftocairo draws that version's PDF);
# a revert cancelled (nothing changes), then confirmed (python-docx reads
# the version's text, the former file kept as the newest version, four
# rows); a file with no versions lists none. On the pad, a PDF tapped in
# the browser's popover shows in the detail pane as pdftocairo draws it,
# and Close empties the pane (versions_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick, pdftocairo, python-docx or
# the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import compare convert pdftocairo; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/versions_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
