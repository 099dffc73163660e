#!/bin/sh
# kelmo view FILE --panel keys under Xvfb, keys typed through the X server
# with xdotool: each arrow, shifted arrow and Return comes out as the key
# trapper's name with the selection it leaves. Exits 77 (skipped) without
# Xvfb, xdotool or the corpus.
set -eu
here=$(dirname "$0")
for program in Xvfb xdotool; do
    command -v "$program" >/dev/null 2>&1 || { echo "SKIP: $program is not installed"; exit 77; }
done
: "${KELMO:?KELMO must name the kelmo program}"
exec /usr/bin/python3 "$here/sheet_keys_xvfb.py" "$KELMO" "${KELMO_SHARED_DIR:-}"
