#!/bin/sh
# kelmo-office's file browser under Xvfb over a container the check makes:
# a new folder, a new document (A4) typed in and saved as Reports/Plan.docx,
# a new spreadsheet (XLS) saved as Budget.xls, a new presentation and text
# file made in /tmp and opened at once, Plan copied into Reports twice and
# Budget moved there through the chooser, the copies deleted; then a second
# run makes DOC, XLSX and PPT. First a round on the pad idiom, found by the
# views the window lists: a new folder, a document and a workbook made in
# the popover and opened in the detail pane, a corpus document copied into
# the folder twice and a workbook moved there with its kept version, one
# copy deleted; the popover's toolbar inside the window. The container's
# trees against the rules' prediction; python-docx, xlrd and openpyxl read
# the files, lxml the new PPTX's package, LibreOffice converts all six
# blank formats and pdfinfo checks the documents' one A4 page
# (browser_files_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, python-docx, openpyxl, xlrd, Pillow, lxml,
# LibreOffice, pdfinfo, the corpus or the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import pdfinfo; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import docx, openpyxl, xlrd, PIL, lxml' 2>/dev/null || { echo "SKIP: python3-docx, -openpyxl, -xlrd, -pil or -lxml is missing"; exit 77; }
"$PY" "$HERE/libreoffice.py" available || exit 77
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built (no libx11-dev)"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus"
[ -f "$CORPUS/poi/document/52288.docx" ] || { echo "SKIP: the corpus is not at $CORPUS"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/browser_files_xvfb.py" "$OFFICE" "$KELMO" "$WORK" "$CORPUS"
