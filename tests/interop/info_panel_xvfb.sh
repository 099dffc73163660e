#!/bin/sh
# kelmo-office's Info panel under Xvfb, over a container the check makes:
# a corpus DOC (report.doc) and XLS (Budget.xls), each given the password
# "s3cret" through Info -> Set Password (a mismatched confirmation first:
# the file unchanged), then the password taken off again with the old one
# and an empty new one. msoffcrypto-tool decrypts the protected copies,
# antiword and xlrd read them (and the unprotected results) as the
# originals, grep over the container root finds no plain copy of a word of
# the text, and LibreOffice opens both with the password over UNO
# (info_panel_xvfb.py). Exits 77 (skipped) without Xvfb, xdotool,
# ImageMagick's import, antiword, msoffcrypto-tool, xlrd, the corpus or
# the programs.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import antiword; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c 'import msoffcrypto, xlrd' 2>/dev/null || { echo "SKIP: python3-msoffcrypto-tool or -xlrd is missing"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
OFFICE="${KELMO_BINARY_DIR:-build/test}/App/kelmo-office"
[ -x "$OFFICE" ] || { echo "SKIP: $OFFICE is not built"; exit 77; }
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/info_panel_xvfb.py" "$OFFICE" "$KELMO" "$KELMO_SHARED_DIR/corpus" "$WORK"
