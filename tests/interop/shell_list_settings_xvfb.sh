#!/bin/sh
# The list settings under Xvfb: hidden files, sort by size and extensions
# stored with `kelmo container set`, then kelmo-office's browser lists
# the hidden file, the size groups with folders first and the extensions,
# its screenshot equal to the harness's render of the same screen; the
# settings screen's switches then rewrite settings.xml at once (xmllint
# --xpath reads each value and type letter) and the list changes at once,
# again equal to the harness's render (shell_list_settings_xvfb.py). Exits
# 77 (skipped) without Xvfb, xdotool, ImageMagick, xmllint or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import compare convert xmllint; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/shell_list_settings_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
