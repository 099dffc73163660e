#!/bin/sh
# The sheet editor's print control in kelmo-office's pad window through the
# private print server of print_cups.py (sheet_print_cups_xvfb.py): the
# container's policy allowPrinting=1, a workbook opened from the browser,
# the format bar's print control, the panel's queue and Print; cups-pdf's
# PDF has kelmo convert's pages, page sizes and text page by page. Exits 77 (skipped) when not root (cupsd and
# cups-pdf run as root), or without CUPS, cups-pdf, poppler, PIL, numpy,
# Xvfb, xdotool, ImageMagick's import, the programs or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ "$(id -u)" = 0 ] || { echo "SKIP: a private cupsd with a cups-pdf queue needs root"; exit 77; }
for tool in cupsd lpadmin lpstat ipptool; do
  command -v $tool >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool (cups-daemon, cups-client, cups-ipp-utils) is missing"; exit 77; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "SKIP: printer-driver-cups-pdf is missing"; exit 77; }
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ] || { echo "SKIP: cups-pdf's PPD is missing"; exit 77; }
for program in pdfinfo pdftotext Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_OFFICE:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-office}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
chmod 755 "$WORK"
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/sheet_print_cups_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
