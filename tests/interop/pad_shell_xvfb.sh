#!/bin/sh
# kelmo-office --idiom pad under Xvfb: the welcome panel and its Open
# button, the browser in its popover, Plan.docx opened in the detail pane
# and typed into, Plan2.docx asked for while it is open (the close prompt
# first, nothing else opened), Save (python-docx and LibreOffice's text
# export read the typed text) and only then Plan2.docx, Close back to the
# welcome panel (pad_shell_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick's import, python-docx, LibreOffice or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, PIL' 2>/dev/null || { echo "SKIP: python3-docx or python3-pil is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit 77
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_BINARY_DIR:-build/test}/App/kelmo-office"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/pad_shell_xvfb.py" "$KELMO" "$OFFICE" "$KELMO_SHARED_DIR/corpus" "$WORK"
