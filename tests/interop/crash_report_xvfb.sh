#!/bin/sh
# kelmo-office's crash report under Xvfb: Plan.docx open in the document
# editor, the program is sent SIGSEGV and dies by it; started again, after
# authorisation it offers "Send Crash Report" naming Plan.docx (its box
# against the harness golden); ticked, Yes and Send leave one message in
# the Outbox that Python's email reads with the report and Plan.docx's
# bytes attached; a crash with no document open offers no check box and
# "No, thanks" empties the record (crash_report_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick's import, python-docx,
# PIL or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx, PIL" 2>/dev/null || { echo "SKIP: python3-docx or python3-pil is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/crash_report_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
