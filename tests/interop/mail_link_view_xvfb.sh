#!/bin/sh
# A document's "mailto" link followed in kelmo view's document editor over a
# container under Xvfb, driven with xdotool (click, right button, "Go to",
# Send): the Outbox message Python's email package reads has the link's To,
# Cc, subject and HTML body; a link with two "?" opens nothing, and with no
# mail account an alert shows and nothing is written
# (mail_link_view_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick, python3-docx, python3-pil or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx, PIL" 2>/dev/null || { echo "SKIP: python3-docx or python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- --container || { echo "SKIP: $KELMO has no editor window"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/mail_link_view_xvfb.py" "$KELMO" "$WORK"
