#!/bin/sh
# A note in kelmo view's window under Xvfb (plaintext_note_xvfb.py): an
# empty NOTE.txt shown with --panel note --note-width 250; xdotool types
# "Name" and Tab (one row of two cells, the note moved up and left by 25),
# "Value" and Tab (a third cell, the note wider but never past 250 less its
# margins), "x" and Return at the end of the last cell (a second row, the
# note taller); each window capture equals the headless render of the same
# steps; Control+S writes NOTE.txt, whose decode gives the cells as the
# plain-text writer writes them. Exits 77 (skipped) without Xvfb, xdotool,
# python3-pil or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes WORK when Python ends.
status=0
"$PY" "$HERE/plaintext_note_xvfb.py" "$KELMO" "$WORK" || status=$?
exit $status
