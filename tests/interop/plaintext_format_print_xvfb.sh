#!/bin/sh
# A formatted plain text printed from the app's plain-text screen in a
# window under Xvfb through the private cups-pdf queue of print_cups.py
# (plaintext_format_print_xvfb.py): the GPL-3 text in a container, opened
# as the app opens it (kelmo view --container, editable, saved through its
# entry, printed under the container's policy) with the control bench's
# colour pane beside it; its first line made bold (triple click,
# Control+B), a double-clicked word italic and underlined, one word red
# from the pane's text grid and another's background yellow from its
# highlight grid, a PNG pasted from the X clipboard (xclip), then a 3 x 2
# table in the editor's own form (kelmo edit's copy; saved as two rows of
# three cells), selected by a click, its column counter raised once, "Q1"
# typed into cell (0, 0) after a double click, Control+P to the queue.
# The PDF's text is the document's with Q1 on the first page; its fonts a
# bold and an italic face; on its first page exactly the first line bold,
# exactly the double-clicked word italic and underlined, red glyphs on the
# one word and yellow behind the other (poppler's runs and raster); its
# images the picture at its pixel size. Control+S writes the text
# unchanged, and each Control+Z gives back the text saved before its
# change, the colours going off the screen in order. Exits 77 (skipped)
# when not root, or without CUPS, cups-pdf, poppler, Xvfb, xdotool or the
# programs.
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
for program in pdfinfo pdftotext pdftohtml pdftoppm pdffonts pdfimages Xvfb xdotool xclip import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
[ -r /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: /usr/share/common-licenses/GPL-3 is missing"; exit 77; }
"$PY" -c 'import PIL, numpy' 2>/dev/null || { echo "SKIP: python3-pil or python3-numpy is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
WORK=$(mktemp -d)
chmod 755 "$WORK"
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/plaintext_format_print_xvfb.py" "$KELMO" "$WORK"
