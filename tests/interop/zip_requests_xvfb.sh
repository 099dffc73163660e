#!/bin/sh
# kelmo-office under Xvfb over a container the check makes. ZIP: archives
# written by Info-ZIP zip and by Python's zipfile (stored and deflated,
# nested folders, UTF-8 names, empty files and folders) tapped in the
# window and unpacked with "Yes"; each new folder's tree, file by file
# (sha256), against what unzip -d and zipfile's extractall give, less the
# import's documented differences (empty stored files and folder entries
# make nothing); Photos.zip twice gives Photos and Photos 2, data.old.zip
# data, UPPER.ZIP UPPER; an archive of
# 5,000 files unpacks behind the overlay, whose bar moves on once a second
# while the worker writes (the window's loop keeps turning). Requests:
# kelmo container request from this user, the own service's "edit" of a
# DOCX in the Inbox opened in the window, typed in and saved with
# Control+S, the save-back reply's attachment read by python-docx; "new"
# with Reports/Memo.docx makes /Documents/Memo.docx, opened at once and
# read by python-docx on the settings' paper (A5); edit-file with two
# attachments answers code 2, transfer-file with two success, a PDF code
# 1, none opening anything
# (zip_requests_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, zip and unzip, python-docx, Pillow or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import zip unzip; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, PIL' 2>/dev/null || { echo "SKIP: python3-docx or -pil is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
# Not exec: the trap removes the work folder once the check ends.
"$PY" "$HERE/zip_requests_xvfb.py" "$OFFICE" "$KELMO" "$WORK"
