#!/bin/sh
# A save onto a full disk (save_disk_full_tmpfs.py): the container on a
# small tmpfs filled to its last kilobytes; kelmo view --container types,
# autosaves, saves, and saves as Plan 2: "Save Failed" each time,
# Plan.docx byte-unchanged, no part file left, the window open on Plan.docx
# with the edit unsaved (Control+W asks); with room made but the disk
# remounted read-only, Save Failed again; writable, Control+S writes the
# edit (python-docx). Exits 77
# (skipped) when not root (mounting the tmpfs), or without Xvfb, xdotool,
# ImageMagick's import, python-docx, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ "$(id -u)" = 0 ] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
for program in Xvfb xdotool import mount umount; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx' 2>/dev/null || { echo "SKIP: python3-docx is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help | grep -q -- "--autosave-seconds" || { echo "SKIP: kelmo view has no window"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
mkdir "$WORK/disk"
mount -t tmpfs -o size=2m,mode=0700 kelmo-full "$WORK/disk" 2>/dev/null \
    || { rmdir "$WORK/disk"; rm -rf "$WORK"; echo "SKIP: cannot mount a tmpfs here"; exit 77; }
cleanup() {
    umount "$WORK/disk" 2>/dev/null || umount -l "$WORK/disk"
    [ -n "${KELMO_KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/save_disk_full_tmpfs.py" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK/disk" "$WORK"
