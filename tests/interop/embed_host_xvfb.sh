#!/bin/sh
# The sample host of the embedding interface under Xvfb
# (tests/interop/embed_host_xvfb.py): a DOCX pushed, typed into, saved with
# the host's Save and closed with its Done (python-docx and LibreOffice read
# it back); a view-only session in the host's frame against the harness
# golden, the file byte-unchanged; a deck pushed to play locally; blank files
# of every kind read by python-docx, antiword, openpyxl, xlrd and
# LibreOffice; the delegate's window on the second X screen. Exits 77
# (skipped) without Xvfb, xdotool, xwininfo, ImageMagick, LibreOffice,
# antiword, the Python readers, the program or the corpus.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool xwininfo import soffice antiword; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import docx, openpyxl, xlrd, numpy, PIL" 2>/dev/null \
    || { echo "SKIP: python3-docx, openpyxl, xlrd, numpy or PIL is not installed"; exit 77; }
DEMO="${KELMO_EMBED_DEMO:-${KELMO_BINARY_DIR:-build/test}/App/kelmo-embed-demo}"
[ -x "$DEMO" ] || { echo "SKIP: $DEMO is not built (no libx11-dev)"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/embed_host_xvfb.py" "$DEMO" "$KELMO_SHARED_DIR/corpus" "$HERE/../App/Embedding/golden" "$WORK"
