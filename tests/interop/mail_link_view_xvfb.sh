#!/bin/sh
# A document's "mailto" link followed in kelmo view's document editor over a
# container under Xvfb, driven with xdotool (click, right button, "Go to",
# Send): the Outbox message Python's email package reads has the link's To,
# Cc, subject and HTML body (mail_link_view_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, python3-docx or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx" 2>/dev/null || { echo "SKIP: python3-docx is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- --container || { echo "SKIP: $KELMO has no editor window"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/mail_link_view_xvfb.py" "$KELMO" "$WORK"
