#!/bin/sh
# kelmo find on a workbook against Python's re.finditer over the displayed
# texts kelmo text --json prints. Exits 77 when /usr/bin/python3 is absent.
set -eu
: "${KELMO:?KELMO must name the kelmo program}"
PY=/usr/bin/python3
if [ ! -x "$PY" ]; then
    echo "skipped: /usr/bin/python3 is not installed"
    exit 77
fi
HERE=$(cd "$(dirname "$0")" && pwd)
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$HERE/kelmo_sheet_find.py" "$KELMO"
