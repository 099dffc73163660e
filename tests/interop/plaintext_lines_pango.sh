#!/bin/sh
# The plain-text screen's drawn lines against an independent renderer:
# 200 paragraphs of the Debian licence texts laid out at the screen's wrap
# width and scale 1.5, each drawn line cropped from kelmo convert --screen
# compared with pango-view's rendering of the same text in the same face
# and size, at the breaks kelmo dump layout gives (plaintext_lines_pango.py).
# Exits 77 (skipped) without pango-view (pango1.0-tools), python3-pil, the
# program or the Debian texts.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
command -v pango-view >/dev/null 2>&1 || { echo "SKIP: pango-view (pango1.0-tools) is not installed"; exit 77; }
"$PY" -c "import PIL" 2>/dev/null || { echo "SKIP: python3-pil is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
[ -f /usr/share/common-licenses/GPL-3 ] || { echo "SKIP: no Debian licence texts"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/plaintext_lines_pango.py" "$KELMO" "$WORK"
