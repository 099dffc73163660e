#!/bin/sh
# Printing to a private print server (print_cups.py): our own cupsd with a
# cups-pdf queue, kelmo print and the headless print panel against
# kelmo convert's PDF, workbooks through the sheet editor's print panel
# against kelmo convert's PDF of them, read by CUPS's lpstat and ipptool
# and poppler. Exits
# 77 (skipped) without cupsd, cups-pdf, ipptool, poppler, PIL or numpy, or
# when not root (cupsd and its cups-pdf backend run as root).
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: a private cupsd with a cups-pdf queue needs root"; exit 77; }
for tool in cupsd lpadmin lpstat cupsdisable cupsenable ipptool; do
  command -v $tool >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool (cups-daemon, cups-client, cups-ipp-utils) is missing"; exit 77; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "SKIP: printer-driver-cups-pdf is missing"; exit 77; }
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ] || { echo "SKIP: cups-pdf's PPD is missing"; exit 77; }
for tool in pdfinfo pdftotext pdftoppm; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-../shared}/corpus"
[ -f "$CORPUS/MANIFEST.tsv" ] || { echo "SKIP: the corpus ($CORPUS) is missing"; exit 77; }
UITESTS="${KELMO_BINARY_DIR:-build/test}/tests/UITests"
APPTESTS="${KELMO_BINARY_DIR:-build/test}/tests/AppPrintingTests"
SHEETTESTS="${KELMO_BINARY_DIR:-build/test}/tests/SheetEditorTests"

WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/print_cups.py" "$KELMO" "$UITESTS" "$APPTESTS" "$SHEETTESTS" "$CORPUS" "$WORK"
