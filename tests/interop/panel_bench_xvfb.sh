#!/bin/sh
# kelmo view FILE -o OUT --panel alert|cells|busy: the bench's usage
# errors; the alert's and the cell's text saved as the title and read back
# by python-docx, lxml and LibreOffice; Control+Z before the save leaving
# it; the same steps in a real window under Xvfb through xdotool, the
# window's capture against the headless render and the printed lines
# against the headless run's (tests/interop/panel_bench_xvfb.py). Exits 77
# (skipped) without the corpus; the window checks skip (said) without
# Xvfb, xdotool or ImageMagick's import, LibreOffice's without soffice.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "--panel busy" || { echo "SKIP: kelmo view has no control bench"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/panel_bench_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
