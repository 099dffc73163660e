#!/bin/sh
# kelmo-office's autosave under Xvfb, in real time: Reports/Q3.docx opened
# from the browser and typed into writes /Documents/.autosaved.Q3.docx a
# minute later (python-docx reads the typed text, no version is kept, the
# file itself is unchanged); after kill -9 the next start recovers it as
# "Q3 (Recovered).docx", the notice naming it; a normal close removes the
# copy (autosave_window_xvfb.py). Exits 77 (skipped) without Xvfb,
# xdotool, ImageMagick's import, python-docx, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx" 2>/dev/null || { echo "SKIP: python3-docx is not installed"; exit 77; }
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus"
[ -f "$CORPUS/generated/gen-docx-pydocx-sections.docx" ] || { echo "SKIP: the corpus is not at $CORPUS"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/autosave_window_xvfb.py" "$OFFICE" "$KELMO" "$CORPUS" "$WORK"
