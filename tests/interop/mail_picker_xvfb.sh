#!/bin/sh
# kelmo view --compose and --pick-picture under Xvfb, driven with xdotool:
# a recipient, a subject and a body typed into the composer and Send leave
# one message in the container's Outbox that Python's email package reads
# with the typed text; the picker over pictures put with kelmo container put
# picks the newest with the EXIF orientation ImageMagick's identify reads
# (mail_picker_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool convert identify; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- --compose || { echo "SKIP: $KELMO has no composer window"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/mail_picker_xvfb.py" "$KELMO" "$WORK"
