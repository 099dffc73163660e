#!/bin/sh
# kelmo edit's sizes, copy and paste and permission refusals, read back with
# openpyxl.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import openpyxl" 2>/dev/null || { echo "skipped: python3-openpyxl is missing"; exit 77; }
[ -x "${KELMO:-}" ] || { echo "skipped: kelmo is not built"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/kelmo_sheet_clipboard.py"
