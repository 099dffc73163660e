#!/bin/sh
# An editor killed with unsaved edits, then the app started again
# (killed_editor_recovery_xvfb.py): kelmo view --container types into
# Plan.docx until its autosave copy holds the edit, is sent SIGKILL, and
# kelmo-office over the same container recovers the copy as
# "Plan (Recovered).docx" (python-docx reads the edit), Plan.docx
# byte-unchanged; Return dismisses the "Recovered file" notice. Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick's import, python-docx, the
# programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
BUILD="${KELMO_BINARY_DIR:-build/test}"
KELMO="${KELMO:-$BUILD/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-$BUILD/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--autosave-seconds" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/killed_editor_recovery_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
