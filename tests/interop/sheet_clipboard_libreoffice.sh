#!/bin/sh
# Copy and paste of a block with a merged region, by kelmo edit and by
# LibreOffice's UNO copyRange on the same CSV; both exported as CSV and
# compared. Exits 77 (skipped) when soffice or python3-uno is missing.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
PY=/usr/bin/python3
/usr/bin/python3 "$(dirname "$0")/libreoffice.py" available --uno >/dev/null || { /usr/bin/python3 "$(dirname "$0")/libreoffice.py" available --uno; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '1,two,3\r\n4,5,six\r\n7,8,9\r\n' >"$work/in.csv"
"$KELMO" edit "$work/in.csv" -o "$work/ours.csv" -e "merge A2:B2" -e "copy A1:C3" -e "paste D4" -e "paste B6"
PYTHONDONTWRITEBYTECODE=1 "$PY" "$(dirname "$0")/sheet_clipboard_libreoffice.py" "$work/in.csv" "$work/peer.csv" \
    "$work/ours.csv"
