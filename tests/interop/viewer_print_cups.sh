#!/bin/sh
# The read-only viewer's print through a real print server
# (viewer_print_cups.py): our own cupsd with a cups-pdf queue, the viewer's
# print of a 13-page PDF in both idioms (BrowserTests'
# GenericFileViewerTest.APrintedPDFThroughARealQueue: a tap on the queue and
# on Print), cups-pdf's PDF against the source by pdfinfo and pdftotext.
# Exits 77 (skipped) without cupsd, cups-pdf, poppler, the corpus or the
# test program, or when not root (cupsd and its cups-pdf backend run as
# root).
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
[ "$(id -u)" = 0 ] || { echo "SKIP: a private cupsd with a cups-pdf queue needs root"; exit 77; }
for tool in cupsd lpadmin lpstat lp ipptool; do
  command -v $tool >/dev/null 2>&1 || PATH="$PATH:/usr/sbin"
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: $tool (cups-daemon, cups-client, cups-ipp-utils) is missing"; exit 77; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "SKIP: printer-driver-cups-pdf is missing"; exit 77; }
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ] || { echo "SKIP: cups-pdf's PPD is missing"; exit 77; }
for tool in pdfinfo pdftotext; do
  command -v $tool >/dev/null 2>&1 || { echo "SKIP: poppler-utils ($tool) is missing"; exit 77; }
done
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/BrowserTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
CORPUS="${KELMO_SHARED_DIR:-$HERE/../../../shared}/corpus"
[ -f "$CORPUS/poi/document/bug57031.docx" ] || { echo "SKIP: the corpus is not at $CORPUS"; exit 77; }
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"

# Not exec: the trap removes the work folder once the check ends.
"$PY" "$HERE/viewer_print_cups.py" "$TESTS" "$WORK"
