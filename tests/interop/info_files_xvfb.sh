#!/bin/sh
# kelmo-office's Info panel under Xvfb on the container's files: Budget.xlsx
# (with a kept version) refused the names "a/b" and "?", left alone for its
# own name, renamed to Q1 with its version (find); E-mail to the container's
# one mail provider writes one Outbox message that Python's email parses
# with the file attached byte for byte, none gives the alert; Open In to an
# app outside the container under copyPasteOn 1 says "Feature disabled" and
# leaves the app's folder empty (info_files_xvfb.py). Exits 77 (skipped)
# without Xvfb, xdotool, ImageMagick's import or the programs.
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
"$PY" "$HERE/info_files_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
