#!/bin/sh
# kelmo view --container DIR /Documents/Plan.docx --panel insert in a real
# window under Xvfb: xdotool picks a JPEG (EXIF orientation 6) from the
# container's pictures, the third table style and the first shape of the
# second shape page, then Control+S; python-docx, lxml and PIL read the
# picture upright and scaled, the table's fills and the shape's preset;
# LibreOffice's rendering of the saved file against kelmo's drawing of its
# page; Control+Z three times and a save give the original back. Headless,
# with the container's pictures off, the pick says "Feature disabled" and
# saves no picture (tests/interop/insert_chooser_xvfb.py). Exits 77
# (skipped) without Xvfb, xdotool, python-docx, lxml, numpy or PIL; the
# LibreOffice part is said skipped without soffice.
set -eu
here=$(dirname "$0")
: "${KELMO:?KELMO must name the kelmo program}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "insert   the insert-object chooser" || { echo "SKIP: kelmo view has no insert panel"; exit 77; }
for program in Xvfb xdotool; do
  command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import docx, lxml, numpy, PIL' 2>/dev/null || { echo "SKIP: python3-docx, lxml, numpy or PIL is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$here/../../resources/fonts/fonts.conf}"
/usr/bin/python3 "$here/insert_chooser_xvfb.py" "$KELMO" "$WORK"
