#!/bin/sh
# kelmo view --container under Xvfb with the editor base's saving and
# closing: Control+S asks Save or Save As, Save saves 0.1 s later (version
# 1 the original's bytes,
# python-docx and LibreOffice's text export read the typed text), Control+W
# on unsaved edits shows the prompt (its card as the harness golden shows
# it, the screenshot kept), Escape cancels and
# the window stays, "Don't Save" closes the program with the file as saved
# (editor_save_close_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, python-docx, PIL, LibreOffice or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
"$PY" -c 'import PIL' 2>/dev/null || { echo "SKIP: python3-pil is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit 77
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--container" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/editor_save_close_xvfb.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
