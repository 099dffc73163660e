#!/bin/sh
# kelmo-office under Xvfb, phone and pad: a container's Plan.docx opened
# from the browser and typed into; printing under the container's policy 0
# ("Feature disabled") and 2 (the print stand-in gets the unsaved edit, the
# document stays unsaved); Control+Shift+S: the form as it first shows
# against the harness's golden of it (each idiom), a new name, the older Word
# format and the folder Work chosen by clicks found in the window's view
# list (antiword reads the new file, the old one unchanged, the editor on
# the new file); an existing name asks, No leaves it, Yes writes it; a PDF
# with kelmo convert's pages and text, shown in the viewer; on the pad a
# new document saved as a name shows that name, and Control+S then writes
# it without asking and Close asks nothing (save_as_xvfb.py). Exits 77
# (skipped) without its programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import antiword pdfinfo pdftotext qpdf; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
"$PY" -c 'import PIL' 2>/dev/null || { echo "SKIP: python3-pil is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_BINARY_DIR:-build/test}/App/kelmo-office"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--container" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/save_as_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
