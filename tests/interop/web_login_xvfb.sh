#!/bin/sh
# kelmo view FILE --panel weblogin URL under Xvfb: the web login pop-up on a
# login page of our own whose link is the service's redirect with a code;
# clicked with xdotool, the program prints the code's part of the address
# as loaded (case kept), which python3-oauthlib's parse_request_uri_response
# reads as the same code (web_login_xvfb.py). Exits 77 (skipped) without
# Xvfb, xdotool, ImageMagick's import, PIL, oauthlib or the program.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
for program in Xvfb xdotool import; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
"$PY" -c "import PIL, oauthlib" 2>/dev/null || { echo "SKIP: python3-pil or python3-oauthlib is not installed"; exit 77; }
KELMO="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"
[ -x "$KELMO" ] || { echo "SKIP: $KELMO is not built"; exit 77; }
"$KELMO" view --help 2>&1 | grep -q -- "--panel weblogin" || { echo "SKIP: $KELMO has no web login panel"; exit 77; }
WORK=$(mktemp -d)
[ -n "${KELMO_KEEP_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT
export PYTHONDONTWRITEBYTECODE=1
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$HERE/../../resources/fonts/fonts.conf}"
"$PY" "$HERE/web_login_xvfb.py" "$KELMO" "$WORK"
